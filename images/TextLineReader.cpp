#include "images/TextLineReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Errors.h"
#include "images/RegularFile.h"
#include "texts/ImagesTexts.h"
#include "texts/Texts.h"

namespace qx {

namespace {
// Room for the longest line kept whole and one read after it: a cut line's head and the
// read that looks for its end always fit.
constexpr std::size_t MostCapacity = TextLineReader::MaxLineLength + TextLineReader::ReadSize;
}  // namespace

TextLineReader::TextLineReader(const std::string& fileName)
    : fileName_(fileName),
      file_(OpenRegularFileOrThrow(fileName)),
      buf_(std::make_unique_for_overwrite<char[]>(ReadSize)),
      capacity_(ReadSize) {}

// Twice the room, as far as the longest line kept needs; the unread data stays in front.
void TextLineReader::Grow() {
  const std::size_t wider = std::min(2 * capacity_, MostCapacity);
  auto next = std::make_unique_for_overwrite<char[]>(wider);
  std::memcpy(next.get(), buf_.get(), end_);
  buf_ = std::move(next);
  capacity_ = wider;
}

// Moves the unread rest to the front and reads more; false when nothing more came.
bool TextLineReader::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.get(), buf_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // A line that fills the buffer: only more room lets the next read find its end.
  if (end_ == capacity_) Grow();
  const std::size_t got = std::fread(buf_.get() + end_, 1, capacity_ - end_, file_.get());
  if (got == 0) {
    if (std::ferror(file_.get())) throw EInOutError(Tx(TextId::FileReadError, fileName_));
    eof_ = true;
    return false;
  }
  end_ += got;
  return true;
}

// The first CR or LF in [from, end_), or end_, in one pass: looking for each apart is most
// of a load's time, and a file whose lines end with CR alone would make a search for LF run
// to the end of the buffer at every line. Sixteen characters a step where the machine has
// the instructions for it, then one by one.
std::size_t TextLineReader::FindLineEnd(std::size_t from) const {
  const char* text = buf_.get();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= end_; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const auto ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
    if (ends != 0) return i + static_cast<std::size_t>(std::countr_zero(ends));
  }
#endif
  for (; i < end_; ++i) {
    if (text[i] == '\r' || text[i] == '\n') return i;
  }
  return end_;
}

bool TextLineReader::Next(std::string_view& line) {
  const auto take = [&](std::size_t stop) {
    line = std::string_view(buf_.get() + begin_, std::min(stop - begin_, MaxLineLength));
  };
  std::size_t scanned = begin_;
  for (;;) {
    // The LF of a CR LF whose CR ended the previous line, perhaps only now read.
    if (afterCr_ && begin_ < end_) {
      afterCr_ = false;
      if (buf_[begin_] == '\n') scanned = ++begin_;
    }
    const std::size_t at = afterCr_ ? end_ : FindLineEnd(scanned);
    if (at < end_) {
      take(at);
      afterCr_ = buf_[at] == '\r';
      begin_ = at + 1;
      return true;
    }
    // No line end yet: an over-long line keeps only its head.
    if (end_ - begin_ > MaxLineLength) end_ = begin_ + MaxLineLength;
    const std::size_t scannedLen = end_ - begin_;
    if (!Fill()) {
      afterCr_ = false;
      if (end_ == begin_) return false;
      take(end_);
      begin_ = end_;
      return true;
    }
    scanned = begin_ + scannedLen;
  }
}

}  // namespace qx
