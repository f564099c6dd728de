// Where a save puts its file and how: through a symbolic link the file it names is
// replaced and the link stays; the file keeps the mode of the one it replaces; and the file
// reaches the disk whole before it takes the old one's place, and that place after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "images/FileReplace.h"
#include "tests/images/ObjectFileFixture.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The fsync and rename calls of the code under test, as the linker hands them to the
// wrappers below (images_tests links with --wrap=fsync and --wrap=rename). While a test
// records, each call is noted with the file it concerns.
struct PlacingCall {
  std::string call;  // "fsync" or "rename"
  std::string path;  // the file synced (with its size then) or renamed
  std::string to;    // where a rename puts it
  long long size = -1;
};
std::vector<PlacingCall>* recording = nullptr;

std::string PathOfFd(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

}  // namespace
}  // namespace qx

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
  if (qx::recording != nullptr) {
    struct stat st {};
    const long long size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
    qx::recording->push_back({"fsync", qx::PathOfFd(fd), "", size});
  }
  return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
  if (qx::recording != nullptr) qx::recording->push_back({"rename", from, to});
  return __real_rename(from, to);
}

namespace qx {
namespace {

class Recording {
 public:
  Recording() { recording = &calls; }
  ~Recording() { recording = nullptr; }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  std::vector<PlacingCall> calls;
};

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The path with its folders' links resolved: what the system reports for an open file.
fs::path Canonical(const std::string& path) { return fs::weakly_canonical(path); }

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

const std::vector<u8> kOld(100, 0x11);
const std::vector<u8> kNew = test::RandomBytes(3 * ReplacingFile::PieceSize + 17, 5);

// Links of each kind to a file in x/jobs: that file is replaced (or made, when it is not
// there yet), each link is the link it was, and no other file appears in any folder; a jobs
// folder one level up stands where a relative link read from the wrong folder would lead.
TEST(FilePlacing, ThroughASymbolicLinkTheFileItNamesIsReplacedAndTheLinkStays) {
  const struct {
    const char* name;
    const char* saved;  // the path saved to, under x/
    std::vector<std::pair<const char*, const char*>> links;  // each link and what it holds ("@": x)
    const char* file;                                        // the file they name, under x/
    bool there;                                              // before the save
  } cases[] = {
      {"relative, in another folder", "saves/job.hex", {{"saves/job.hex", "../jobs/target.hex"}}, "jobs/target.hex", true},
      {"relative, in the same folder", "jobs/job.hex", {{"jobs/job.hex", "target.hex"}}, "jobs/target.hex", true},
      {"absolute", "saves/job.hex", {{"saves/job.hex", "@/jobs/target.hex"}}, "jobs/target.hex", true},
      {"relative, to a relative link in a third folder",
       "saves/job.hex",
       {{"saves/job.hex", "../more/via.hex"}, {"more/via.hex", "../jobs/target.hex"}},
       "jobs/target.hex",
       true},
      {"relative, in another folder, to a file not there yet",
       "saves/job.hex",
       {{"saves/job.hex", "../jobs/new.hex"}},
       "jobs/new.hex",
       false},
  };
  const char* const folders[] = {"jobs", "x/jobs", "x/saves", "x/more"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path x = dir.Path() / "x";
    for (const char* sub : folders) fs::create_directories(dir.Path() / sub);
    const std::string file = (x / c.file).string();
    if (c.there) test::WriteFile(file, kOld);
    const auto holding = [&](std::string to) { return to[0] == '@' ? x.string() + to.substr(1) : to; };
    for (const auto& [link, holds] : c.links) fs::create_symlink(holding(holds), x / link);
    const auto entries = [&] {
      std::vector<std::vector<std::string>> v;
      for (const char* sub : folders) v.push_back(Entries(dir.Path() / sub));
      return v;
    };
    auto expected = entries();
    if (!c.there) expected[1].push_back(fs::path(c.file).filename().string());
    std::sort(expected[1].begin(), expected[1].end());

    WriteFileReplacing((x / c.saved).string(), kNew);

    EXPECT_TRUE(test::ReadFile(file) == kNew) << "the file the links name does not hold the save";
    for (const auto& [link, holds] : c.links) {
      ASSERT_TRUE(fs::is_symlink(x / link)) << link;
      EXPECT_EQ(fs::read_symlink(x / link).string(), holding(holds)) << link;
    }
    EXPECT_EQ(entries(), expected);
  }
}

// Links that lead round in a loop name no file: the save fails and leaves them as they are.
TEST(FilePlacing, ASaveThroughALoopOfLinksFailsAndLeavesThem) {
  test::TempDir dir;
  fs::create_symlink("b.hex", dir.Path() / "a.hex");
  fs::create_symlink("a.hex", dir.Path() / "b.hex");
  EXPECT_THROW(WriteFileReplacing(dir.File("a.hex"), kNew), EInOutError);
  EXPECT_EQ(fs::read_symlink(dir.Path() / "a.hex"), "b.hex");
  EXPECT_EQ(fs::read_symlink(dir.Path() / "b.hex"), "a.hex");
  EXPECT_EQ(dir.EntryCount(), 2u);
}

// A save keeps the mode of the file it replaces (the one a link names); a new file gets the
// mode any new file of the user gets.
TEST(FilePlacing, TheSavedFileKeepsTheModeOfTheFileItReplaces) {
  test::TempDir dir;
  test::WriteText(dir.File("reference"), "");
  const mode_t fresh = ModeOf(dir.File("reference"));
  const struct {
    const char* name;
    int mode;  // of the file replaced; -1: none there
    bool link;
  } cases[] = {
      {"0640", 0640, false}, {"0644", 0644, false}, {"0600", 0600, false}, {"0664", 0664, false},
      {"0640 through a link", 0640, true}, {"a new file", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.File(std::string("saved-") + c.name);
    if (c.mode >= 0) {
      test::WriteFile(target, kOld);
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.mode)), 0);
    }
    std::string path = target;
    if (c.link) {
      path = dir.File("link-to-saved");
      fs::create_symlink(fs::path(target).filename(), path);
    }
    WriteFileReplacing(path, kNew);
    EXPECT_TRUE(test::ReadFile(target) == kNew);
    EXPECT_EQ(ModeOf(target), c.mode >= 0 ? static_cast<mode_t>(c.mode) : fresh);
  }
}

// The file is synced whole before it is renamed into place, and the folder after, so that a
// crash leaves the old file or the new one, never a cut one in its place.
TEST(FilePlacing, TheWholeFileIsSyncedThenRenamedIntoPlaceThenItsFolderSynced) {
  test::TempDir dir;
  fs::create_directory(dir.Path() / "jobs");
  fs::create_directory(dir.Path() / "saves");
  const std::string target = dir.File("jobs/job.hex");
  test::WriteFile(target, kOld);
  fs::create_symlink("../jobs/job.hex", dir.Path() / "saves/job.hex");
  for (const std::string& path : {target, dir.File("saves/job.hex")}) {
    SCOPED_TRACE(path);
    Recording r;
    WriteFileReplacing(path, kNew);
    ASSERT_EQ(r.calls.size(), 3u);
    const PlacingCall& rename = r.calls[1];
    EXPECT_EQ(rename.call, "rename");
    EXPECT_EQ(Canonical(rename.to), Canonical(target));
    EXPECT_EQ(Canonical(rename.path).parent_path(), Canonical(target).parent_path());
    EXPECT_EQ(r.calls[0].call, "fsync");
    EXPECT_EQ(Canonical(r.calls[0].path), Canonical(rename.path));
    EXPECT_EQ(r.calls[0].size, static_cast<long long>(kNew.size()));
    EXPECT_EQ(r.calls[2].call, "fsync");
    EXPECT_EQ(Canonical(r.calls[2].path), Canonical(target).parent_path());
    EXPECT_TRUE(test::ReadFile(target) == kNew);
  }
}

}  // namespace
}  // namespace qx
