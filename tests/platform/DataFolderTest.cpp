// The per-user data, configuration and cache folders, the program's own folder, and creating a
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "TempFolder.h"
#include "platform/DataFolder.h"

namespace kerovan::platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value means the variable is unset for the test. The old value is copied into a string
  // before the change, because setenv may invalidate the pointer getenv returned. The name is kept
  // only as a pointer, so it must outlive this object; the tests pass string literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Objects in one scope are destroyed in reverse order, so nested changes to the same variable
  // would unwind to the first value.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty means the variable did not exist, which differs from existing with an empty value: the
  // first is unset again, the second is set back to "".
  std::optional<std::string> old_;
};

TEST(UserDataFolder, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
  // A fixed HOME makes the expected fallback paths the same on every machine.
  ScopedEnv home("HOME", "/home/ann");
  struct Case {
    const char* xdgDataHome;
    const char* expected;
  };
  for (Case c :
       {Case{"/data/ann", "/data/ann/kerovan"}, Case{nullptr, "/home/ann/.local/share/kerovan"},
        Case{"", "/home/ann/.local/share/kerovan"},
        Case{"relative/path", "/home/ann/.local/share/kerovan"}}) {
    // Lives for one pass of the loop, so each case starts from the test's original environment and
    // not from the case before it.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(UserDataFolder("kerovan"), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "unset");
  }
}

TEST(UserConfigFolder, FollowsXdgConfigHomeOnlyWhenItIsAnAbsolutePath) {
  ScopedEnv home("HOME", "/home/ann");
  ScopedEnv data("XDG_DATA_HOME", "/data/ann");  // not taken for the settings
  struct Case {
    const char* xdgConfigHome;
    const char* expected;
  };
  for (Case c : {Case{"/config/ann", "/config/ann/kerovan"},
                 Case{nullptr, "/home/ann/.config/kerovan"}, Case{"", "/home/ann/.config/kerovan"},
                 Case{"relative/path", "/home/ann/.config/kerovan"}}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    // The label is chosen by hand because a null char pointer must not be streamed.
    EXPECT_EQ(UserConfigFolder("kerovan"), c.expected)
        << (c.xdgConfigHome ? c.xdgConfigHome : "unset");
  }
}

// This test program lives in the build's tests/platform folder, whatever the current folder is.
TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  EXPECT_TRUE(folder.ends_with("/tests/platform")) << folder;
  EXPECT_TRUE(std::filesystem::exists(folder + "/kerovan-platform-tests")) << folder;
}

TEST(UserCacheFolder, FollowsXdgCacheHomeOnlyWhenItIsAnAbsolutePath) {
  ScopedEnv home("HOME", "/home/ann");
  // Set to an absolute path that appears in no expected result, so a cache folder taken from the
  // data variable would fail all four cases.
  ScopedEnv data("XDG_DATA_HOME", "/data/ann");
  struct Case {
    const char* xdgCacheHome;
    const char* expected;
  };
  for (Case c :
       {Case{"/cache/ann", "/cache/ann/kerovan"}, Case{nullptr, "/home/ann/.cache/kerovan"},
        Case{"", "/home/ann/.cache/kerovan"}, Case{"relative/path", "/home/ann/.cache/kerovan"}}) {
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdgCacheHome);
    EXPECT_EQ(UserCacheFolder("kerovan"), c.expected)
        << (c.xdgCacheHome ? c.xdgCacheHome : "unset");
  }
}

TEST(CreateFolders, CreatesMissingParentsAndAcceptsAnExistingFolder) {
  testing::TempFolder folder;
  std::string deep = folder.File("a/b/kerovan");
  // Neither a nor a/b exists yet, so one call has to make three levels.
  CreateFolders(deep);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_NO_THROW(CreateFolders(deep));
}

TEST(CreateFolders, NamesTheFolderWhenAFileIsInTheWay) {
  testing::TempFolder folder;
  testing::WriteText(folder.File("kerovan"), "not a folder");
  try {
    CreateFolders(folder.File("kerovan"));
    // Reached only when nothing was thrown. FAIL returns from the test at once, and it does not
    // throw, so the catch below cannot swallow it.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // Looks only for the path within the message, which leaves the rest of the wording free.
    EXPECT_NE(std::string(error.what()).find(folder.File("kerovan")), std::string::npos);
  }
}

// Only a folder of the user's own that no one else may write into is private: in any other, a file
// can be planted or swapped under the game.
TEST(NotPrivateReason, AcceptsOnlyTheUsersOwnFolderThatOthersCannotWrite) {
  testing::TempFolder folder;
  // The mode given to mkdir is cut down by the umask, while chmod sets it exactly. Under a umask
  // of 022, mkdir with 0770 would give 0750, and the "shared" case would no longer be writable by
  // the group.
  const auto make = [&](const std::string& name, mode_t mode) {
    const std::string path = folder.File(name);
    mkdir(path.c_str(), 0700);
    chmod(path.c_str(), mode);
    return path;
  };
  EXPECT_EQ(NotPrivateReason(make("own", 0700)), "");
  EXPECT_EQ(NotPrivateReason(make("readable", 0755)), "");
  EXPECT_EQ(NotPrivateReason(make("shared", 0770)), "others may write into the folder");
  // The sticky bit in 01777 only stops users from removing or renaming each other's files; anyone
  // can still create new ones, so the folder is refused.
  EXPECT_EQ(NotPrivateReason(make("open", 01777)), "others may write into the folder");
  testing::WriteText(folder.File("file"), "x");
  EXPECT_EQ(NotPrivateReason(folder.File("file")), "not a folder");
  EXPECT_EQ(NotPrivateReason(folder.File("missing")), "No such file or directory");
  const std::string foreign = make("foreign", 0700);
  // Giving a folder away needs privilege, so an ordinary user's run stops here as skipped. This
  // case stands last so that the checks above run for everyone.
  if (chown(foreign.c_str(), geteuid() + 1, getegid()) != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  EXPECT_EQ(NotPrivateReason(foreign), "the folder belongs to another user");
}

}  // namespace
}  // namespace kerovan::platform
