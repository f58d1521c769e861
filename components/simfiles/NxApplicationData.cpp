#include "components/simfiles/NxApplicationData.h"

#include "framework/core/FileSystem.h"
#include "framework/core/Registry.h"
#include "framework/core/Shell.h"
#include "framework/core/TypInfo.h"

namespace {

const String ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

void CreateMissingDir(const String& Dir) {
  if (!DirectoryExists(Dir)) CreateDir(Dir);
}

}  // namespace

String AppendTrailingSlash(const String& Path) {
  return !Path.empty() && Path.back() == PathDelim ? Path : Path + PathDelim;
}

TNxApplicationData::TNxApplicationData(TComponent* AOwner) : TComponent(AOwner) {}

// The application-data folder is worked out on every read, so a form
// resource never holds it.
const TMetaClass* TNxApplicationData::StaticClass() {
  using C = TNxApplicationData;
  static const TMetaClass Class = DeclareClass<C, TComponent>({
      Published("AppdataPath", &C::AppdataPath).Stored(false),
      Published("CustomDataPath", &C::CustomDataPath, &C::SetCustomDataPath),
      Published("AutoCreateCustomDataPath", &C::AutoCreateCustomDataPath, &C::SetAutoCreateCustomDataPath)
          .Default(false),
      Published("IniFile", &C::IniFile, &C::SetIniFile),
  });
  return &Class;
}

String TNxApplicationData::GetAppdataPath() const {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKey(ShellFolders, false)) return String();
  if (registry.ValueExists("AppData")) return AppendTrailingSlash(registry.ReadString("AppData"));
  return AppendTrailingSlash(GetEnvironmentVariable("windir"));
}

String TNxApplicationData::GetCustomAppdataPath() const {
  const String appdata = GetAppdataPath();
  return Trim(FCustomDataPath).empty() ? appdata : appdata + AppendTrailingSlash(FCustomDataPath);
}

void TNxApplicationData::CreateCustomDataPath() const {
  if (FCustomDataPath.empty()) return;
  // One level at a time, each piece taken whole: "a/b/" ends with an empty
  // piece, which visits "a/b//" once more.
  String path = GetAppdataPath();
  // The user's data folder is there on every Windows system, but a fresh
  // Linux account may not have its XDG data folder yet.
  if (!path.empty()) ForceDirectories(path);
  size_t start = 0;
  for (size_t end; start <= FCustomDataPath.size(); start = end + 1) {
    end = FCustomDataPath.find(PathDelim, start);
    if (end == String::npos) end = FCustomDataPath.size();
    path += FCustomDataPath.substr(start, end - start) + PathDelim;
    CreateMissingDir(path);
  }
}
