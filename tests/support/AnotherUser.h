#pragma once
// A user for whom some files cannot be read, as files copied from another
// account. The tests run as root here, whom file modes do not stop: while a
// TAsAnotherUser lives, the calling thread reaches files as user nobody (its
// file-system user; the process keeps its own), who owns the folders given,
// and the unreadable files belong to root with mode 0600. Run as another
// user, the files' modes are taken away instead.

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class TAsAnotherUser {
public:
  // The user "nobody", whom the tests act as.
  static constexpr unsigned kNobody = 65534;

  TAsAnotherUser(const std::vector<std::string>& OwnFolders, const std::vector<std::string>& Unreadable)
      : FUnreadable(Unreadable), FRoot(geteuid() == 0) {
    if (FRoot) {
      for (const std::string& folder : OwnFolders) {
        GiveToNobody(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
          GiveToNobody(entry.path().string());
      }
    }
    for (const std::string& file : FUnreadable) {
      if (FRoot) lchown(file.c_str(), 0, 0);
      chmod(file.c_str(), FRoot ? 0600 : 0);
    }
    if (FRoot) {
      setfsgid(kNobody);
      setfsuid(kNobody);
    }
  }
  ~TAsAnotherUser() {
    if (FRoot) {
      setfsuid(0);
      setfsgid(0);
    } else {
      for (const std::string& file : FUnreadable) chmod(file.c_str(), 0600);
    }
  }
  TAsAnotherUser(const TAsAnotherUser&) = delete;
  TAsAnotherUser& operator=(const TAsAnotherUser&) = delete;

private:
  static void GiveToNobody(const std::string& Path) { lchown(Path.c_str(), kNobody, kNobody); }

  std::vector<std::string> FUnreadable;
  bool FRoot;
};
