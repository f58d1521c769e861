#pragma once
// The settings of the URL grabbers, and the default-property sets that
// describe each grabber class: plain persistent objects carrying a grabber
// class's settings. A grabber and the set of its class hold the same settings
// classes and publish them through one table of names (PublishedUrlSettings),
// so that both stream them alike.

#include <initializer_list>
#include <memory>
#include <vector>

#include "components/logalert/LaTypes.h"
#include "framework/core/TypInfo.h"

class TLaCustomUrlGrabberDefaultProperties;

enum class TLaProxyMode { pmNoProxy, pmSysConfig, pmManual };
enum class TLaFtpDownloadMode { hmBinary, hmAscii };

// A handle for property editors: points back at the set that owns it.
class TLaUrlGrabberDefPropEdTrick : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaUrlGrabberDefPropEdTrick(TLaCustomUrlGrabberDefaultProperties* AOwner) : FOwner(AOwner) {}
  TLaCustomUrlGrabberDefaultProperties* DefaultProperties() const { return FOwner; }

private:
  TLaCustomUrlGrabberDefaultProperties* FOwner;  // raw: owner: the properties this belongs to, which free it
};

// The identification text the grabbers send unless told otherwise.
extern const char* const LaGrabberDefaultAgent;
extern const char* const LaGrabberDefaultFileName;
extern const char* const LaGrabberDefaultProxy;
extern const char* const LaGrabberDefaultProxyIgnoreList;

// What a grabber and the default-property set of its class both carry: the
// agent text, port, credentials, file name and output mode.
class TLaUrlGrabberSettings {
public:
  const String& Agent() const { return FAgent; }
  void SetAgent(const String& Value) { FAgent = Value; }
  unsigned Port() const { return FPort; }
  void SetPort(unsigned Value) { FPort = Value; }
  const String& UserName() const { return FUserName; }
  void SetUserName(const String& Value) { FUserName = Value; }
  const String& Password() const { return FPassword; }
  void SetPassword(const String& Value) { FPassword = Value; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& Value) { FFileName = Value; }
  TLaOutputMode OutputMode() const { return FOutputMode; }
  void SetOutputMode(TLaOutputMode Value) { FOutputMode = Value; }

private:
  String FAgent = LaGrabberDefaultAgent;
  unsigned FPort = 0;
  String FUserName;
  String FPassword;
  String FFileName = LaGrabberDefaultFileName;
  TLaOutputMode FOutputMode = TLaOutputMode::omFile;
};

// The proxy a grabber that goes through the transfer service uses.
class TLaProxySettings {
public:
  const String& ProxyAddresses() const { return FProxyAddresses; }
  void SetProxyAddresses(const String& Value) { FProxyAddresses = Value; }
  TLaProxyMode ProxyMode() const { return FProxyMode; }
  void SetProxyMode(TLaProxyMode Value) { FProxyMode = Value; }
  const String& ProxyIgnoreList() const { return FProxyIgnoreList; }
  void SetProxyIgnoreList(const String& Value) { FProxyIgnoreList = Value; }
  const String& ProxyUserName() const { return FProxyUserName; }
  void SetProxyUserName(const String& Value) { FProxyUserName = Value; }
  const String& ProxyPassword() const { return FProxyPassword; }
  void SetProxyPassword(const String& Value) { FProxyPassword = Value; }

private:
  String FProxyAddresses = LaGrabberDefaultProxy;
  TLaProxyMode FProxyMode = TLaProxyMode::pmSysConfig;
  String FProxyIgnoreList = LaGrabberDefaultProxyIgnoreList;
  String FProxyUserName;
  String FProxyPassword;
};

// How an FTP grabber connects and transfers.
class TLaFtpSettings {
public:
  bool Passive() const { return FPassive; }
  void SetPassive(bool Value) { FPassive = Value; }
  TLaFtpDownloadMode Mode() const { return FMode; }
  void SetMode(TLaFtpDownloadMode Value) { FMode = Value; }

private:
  bool FPassive = true;
  TLaFtpDownloadMode FMode = TLaFtpDownloadMode::hmBinary;
};

class TLaCustomUrlGrabberDefaultProperties : public TPersistent, public TLaUrlGrabberSettings {
  VORNAXIS_CLASS_INFO

public:
  TLaCustomUrlGrabberDefaultProperties();
  virtual String ProtocolName() const { return String(); }
  // Copies Agent, Port, Password, UserName, FileName and OutputMode from any
  // set of this family.
  void AssignFrom(const TPersistent* Source) override;
  const TLaUrlGrabberDefPropEdTrick* EdTrick() const { return &FEdTrick; }

private:
  TLaUrlGrabberDefPropEdTrick FEdTrick;
};

class TLaProxyingUrlGrabberDefaultProperties : public TLaCustomUrlGrabberDefaultProperties, public TLaProxySettings {
  VORNAXIS_CLASS_INFO
};

class TLaFtpUrlGrabberDefaultProperties : public TLaProxyingUrlGrabberDefaultProperties, public TLaFtpSettings {
  VORNAXIS_CLASS_INFO

public:
  TLaFtpUrlGrabberDefaultProperties() { SetPort(21); }
  String ProtocolName() const override { return "FTP"; }
  // Also Mode and Passive from another FTP set.
  void AssignFrom(const TPersistent* Source) override;
};

class TLaHttpUrlGrabberDefaultProperties : public TLaProxyingUrlGrabberDefaultProperties {
  VORNAXIS_CLASS_INFO

public:
  TLaHttpUrlGrabberDefaultProperties() { SetPort(80); }
  String ProtocolName() const override { return "HTTP"; }
  const String& Referer() const { return FReferer; }
  void SetReferer(const String& Value) { FReferer = Value; }

private:
  String FReferer;
};

class TLaLocalFileUrlGrabberProperties : public TLaCustomUrlGrabberDefaultProperties {
  VORNAXIS_CLASS_INFO

public:
  String ProtocolName() const override { return "LocalFile"; }
  // Also PreserveAttributes from another local-file set.
  void AssignFrom(const TPersistent* Source) override;
  bool PreserveAttributes() const { return FPreserveAttributes; }
  void SetPreserveAttributes(bool Value) { FPreserveAttributes = Value; }

private:
  bool FPreserveAttributes = true;
};

// ---------------------------------------------------------------------------
// The published settings of a grabber or a default-property set

const TEnumNames& OutputModeNames();
const TEnumNames& ProxyModeNames();
const TEnumNames& FtpDownloadModeNames();

// The setting Name of C (a grabber class or a default-property set), read
// and written through C's member of that name: Referer, UserName, Password,
// FileName, OutputMode, Agent, Url, Port, ProxyMode, ProxyAddresses,
// ProxyIgnoreList, ProxyUserName, ProxyPassword, Passive, Mode,
// PreserveAttributes; Port with the stored-form default PortDefault. Raises
// EArgumentException "Property %s does not exist" for a name C lacks.
template <class C>
TPropInfo PublishedUrlSetting(const String& Name, unsigned PortDefault);

template <class C>
std::vector<TPropInfo> PublishedUrlSettings(std::initializer_list<const char*> Names, unsigned PortDefault = 0) {
  std::vector<TPropInfo> properties;
  for (const char* name : Names) properties.push_back(PublishedUrlSetting<C>(name, PortDefault));
  return properties;
}

[[noreturn]] void UnknownUrlSetting(const String& Name);

template <class C>
TPropInfo PublishedUrlSetting(const String& Name, unsigned PortDefault) {
  if (Name == "UserName") return Published<C>("UserName", &C::UserName, &C::SetUserName);
  if (Name == "Password") return Published<C>("Password", &C::Password, &C::SetPassword);
  if (Name == "FileName") return Published<C>("FileName", &C::FileName, &C::SetFileName);
  // The mode every grabber and set starts with, so that a stored stream mode
  // reads back as one.
  if (Name == "OutputMode")
    return Published<C>("OutputMode", &C::OutputMode, &C::SetOutputMode)
        .Names(OutputModeNames())
        .Default(TLaOutputMode::omFile);
  if (Name == "Agent") return Published<C>("Agent", &C::Agent, &C::SetAgent);
  if (Name == "Port") return Published<C>("Port", &C::Port, &C::SetPort).Default(PortDefault);
  if constexpr (requires { &C::Url; }) {
    if (Name == "Url") return Published<C>("Url", &C::Url, &C::SetUrl);
  }
  if constexpr (requires { &C::Referer; }) {
    if (Name == "Referer") return Published<C>("Referer", &C::Referer, &C::SetReferer);
  }
  if constexpr (requires { &C::ProxyMode; }) {
    if (Name == "ProxyMode")
      return Published<C>("ProxyMode", &C::ProxyMode, &C::SetProxyMode)
          .Names(ProxyModeNames())
          .Default(TLaProxyMode::pmSysConfig);
    if (Name == "ProxyAddresses") return Published<C>("ProxyAddresses", &C::ProxyAddresses, &C::SetProxyAddresses);
    if (Name == "ProxyIgnoreList") return Published<C>("ProxyIgnoreList", &C::ProxyIgnoreList, &C::SetProxyIgnoreList);
    if (Name == "ProxyUserName") return Published<C>("ProxyUserName", &C::ProxyUserName, &C::SetProxyUserName);
    if (Name == "ProxyPassword") return Published<C>("ProxyPassword", &C::ProxyPassword, &C::SetProxyPassword);
  }
  if constexpr (requires { &C::Passive; }) {
    if (Name == "Passive") return Published<C>("Passive", &C::Passive, &C::SetPassive).Default(true);
    if (Name == "Mode")
      return Published<C>("Mode", &C::Mode, &C::SetMode).Names(FtpDownloadModeNames()).Default(TLaFtpDownloadMode::hmBinary);
  }
  if constexpr (requires { &C::PreserveAttributes; }) {
    if (Name == "PreserveAttributes")
      return Published<C>("PreserveAttributes", &C::PreserveAttributes, &C::SetPreserveAttributes).Default(true);
  }
  UnknownUrlSetting(Name);
}
