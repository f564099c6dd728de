// When the window paints its gauges and its log: a gauge is set only when what it shows
// changes (its filled pixels, its percentage, its range or colour), and the gauges and the
// log are painted at their pace while changes keep coming, not only once they stop.
#include <QEvent>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <set>

#include "base/MessageLog.h"
#include "tests/app/ui/WindowFixture.h"

namespace qx {
namespace {

using test::WindowTest;

// The paints of a widget: what it showed at each, and how often what it showed changed
// from one paint to the next.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget& widget, std::function<int()> showing) : shown_(std::move(showing)) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    const int now = shown_();
    shown.insert(now);
    if (!last || *last != now) ++changes;
    last = now;
    return false;
  }
  std::set<int> shown;
  int changes = 0;

 private:
  std::function<int()> shown_;
  std::optional<int> last;
};

class GaugePainting : public WindowTest {
 protected:
  void SetUp() override {
    window.SetMessageLog(log);
    window.ArrangeProgressGauges(10);
    Show();
  }
  QProgressBar& Bar(int k) { return Find<QProgressBar>(QStringLiteral("Gauge%1").arg(k + 1)); }
  QPlainTextEdit& Memo() { return Find<QPlainTextEdit>("InfoMemo"); }

  // Serves the event loop until done holds; false when it does not within a generous time.
  static bool ServeUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  MessageLog log{[] { return std::string("12:00:00"); }};

  // A unit's progress changing every 2 ms, each change visible, with a new log line every
  // tenth change, and the paints of its gauge and of the memo meanwhile.
  struct Stream {
    static constexpr int kMax = 1000;
    Stream(GaugePainting& of, u8 k)
        : test(of), unit(k), gauge(of.Bar(k)), bar(gauge, [this] { return gauge.value(); }),
          memo(*of.Memo().viewport(), [&of] { return of.Memo().document()->blockCount(); }) {
      test.window.UnitStepBegan(unit, StepBlankCheck, {0, kMax, GaugeState::Running});
      test.window.RepaintViews();
      started = ServeUntil([this] { return gauge.maximum() == kMax; });
    }
    // Streams until done(changes made) holds when looked at, before each change; returns
    // the changes made.
    int Run(const std::function<bool(int)>& done) {
      if (!started) return 0;
      int changes = 0;
      QEventLoop loop;
      QTimer timer;
      timer.setInterval(2);
      QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (done(changes)) {
          loop.quit();
          return;
        }
        ++changes;
        test.window.UnitProgress(unit, {changes % kMax, kMax, GaugeState::Running});
        if (changes % 10 == 0) test.log.AddInfoLine("line " + std::to_string(changes));
      });
      timer.start();
      loop.exec();
      return changes;
    }
    // Both painted with three different contents.
    bool Shown() const { return bar.shown.size() >= 3 && memo.shown.size() >= 3; }

    GaugePainting& test;
    u8 unit;
    QProgressBar& gauge;
    bool started = false;
    PaintWatch bar;
    PaintWatch memo;
  };
};

TEST_F(GaugePainting, AGaugeIsPaintedOnlyWhenWhatItShowsChanges) {
  QProgressBar& bar = Bar(1);
  QProgressBar& other = Bar(4);
  PaintWatch barValues(bar, [&] { return bar.value(); });
  PaintWatch barColours(bar, [&] { return static_cast<int>(bar.palette().color(QPalette::Highlight).rgb()); });
  PaintWatch otherValues(other, [&] { return other.value(); });
  constexpr int kMax = 1'000'000;  // a step of a few hundred moves no pixel and no percent
  window.UnitStepBegan(1, StepBlankCheck, {0, kMax, GaugeState::Running});
  window.UnitStepBegan(4, StepBlankCheck, {0, kMax, GaugeState::Running});
  window.RepaintViews();
  ASSERT_TRUE(ServeUntil([&] { return bar.maximum() == kMax && !barValues.shown.empty(); }));

  QSignalSpy valueSet(&bar, &QProgressBar::valueChanged);
  for (int i = 1; i <= 300; ++i) {
    window.UnitProgress(1, {i, kMax, GaugeState::Running});
    window.RepaintViews();
  }
  // The other gauge changes visibly: once it has been painted, a change of ours would be too.
  window.UnitProgress(4, {kMax / 2, kMax, GaugeState::Running});
  window.RepaintViews();
  ASSERT_TRUE(ServeUntil([&] { return otherValues.shown.count(kMax / 2) > 0; }));
  EXPECT_EQ(valueSet.count(), 0);
  EXPECT_EQ(bar.maximum(), kMax);
  for (int i = 1; i <= 300; ++i) EXPECT_EQ(barValues.shown.count(i), 0u) << "painted for a change to " << i;

  // A change of its percentage, then of its colour alone: painted.
  window.UnitProgress(1, {kMax / 100, kMax, GaugeState::Running});
  window.RepaintViews();
  ASSERT_TRUE(ServeUntil([&] { return barValues.shown.count(kMax / 100) > 0; }));
  window.UnitStepEnded(1, StepBlankCheck, 9, false, {kMax / 100, kMax, GaugeState::Failed});
  const int failed = static_cast<int>(GaugeColour(GaugeState::Failed).rgb());
  ASSERT_TRUE(ServeUntil([&] { return barColours.shown.count(failed) > 0; }));
}

TEST_F(GaugePainting, GaugesAndTheLogArePaintedWhileProgressKeepsComing) {
  // The gauge and the memo are to be painted during the stream, at their pace. The stream
  // ends once both have been painted with three different contents, or after a generous
  // number of changes.
  constexpr int kLimit = 4000;
  Stream stream(*this, 2);
  const int changes = stream.Run([&](int made) { return stream.Shown() || made >= kLimit; });
  EXPECT_TRUE(stream.Shown()) << changes << " changes; the gauge painted " << stream.bar.shown.size()
                              << " values, the memo " << stream.memo.shown.size() << " line counts";
}

TEST_F(GaugePainting, GaugesAndTheLogArePaintedNoMoreOftenThanTheirPace) {
  // For at least 2 s and until the gauge and the memo have each been painted with a few
  // contents: they show the stream while it runs, but never change faster than the pace,
  // which is slower than a block ends at the line's rate (about 46 ms). The bound is on how
  // often, so a loaded machine only makes it easier.
  constexpr auto kPace = std::chrono::milliseconds(100);
  constexpr auto kAtLeast = std::chrono::seconds(2);
  Stream stream(*this, 5);
  const auto start = std::chrono::steady_clock::now();
  auto end = start;
  int barChanges = 0, memoChanges = 0;
  const int changes = stream.Run([&](int) {
    end = std::chrono::steady_clock::now();
    barChanges = stream.bar.changes;
    memoChanges = stream.memo.changes;
    return (stream.Shown() && end - start >= kAtLeast) || end - start >= std::chrono::seconds(60);
  });
  ASSERT_TRUE(stream.Shown()) << changes << " changes";
  // One change at the start, then at most one a pace.
  const double paces = std::chrono::duration<double>(end - start) / kPace;
  EXPECT_LE(barChanges, paces + 1) << changes << " progress changes";
  EXPECT_LE(memoChanges, paces + 1) << changes / 10 << " log lines";
}

}  // namespace
}  // namespace qx
