#pragma once
// The default-property sets that describe each grabber class: plain
// persistent objects carrying a grabber class's settings.

#include <memory>

#include "components/logalert/LaTypes.h"

class TLaCustomUrlGrabberDefaultProperties;

enum class TLaProxyMode { pmNoProxy, pmSysConfig, pmManual };
enum class TLaFtpDownloadMode { hmBinary, hmAscii };

// A handle for property editors: points back at the set that owns it.
class TLaUrlGrabberDefPropEdTrick : public TPersistent {
public:
  explicit TLaUrlGrabberDefPropEdTrick(TLaCustomUrlGrabberDefaultProperties* AOwner) : FOwner(AOwner) {}
  TLaCustomUrlGrabberDefaultProperties* DefaultProperties() const { return FOwner; }

private:
  TLaCustomUrlGrabberDefaultProperties* FOwner;
};

// The identification text the grabbers send unless told otherwise.
extern const char* const LaGrabberDefaultAgent;
extern const char* const LaGrabberDefaultFileName;
extern const char* const LaGrabberDefaultProxy;

class TLaCustomUrlGrabberDefaultProperties : public TPersistent {
public:
  TLaCustomUrlGrabberDefaultProperties();
  virtual String ProtocolName() const { return String(); }
  // Copies Agent, Port, Password, UserName, FileName and OutputMode from any
  // set of this family.
  void Assign(const TPersistent* Source) override;
  const TLaUrlGrabberDefPropEdTrick* EdTrick() const { return &FEdTrick; }

  String Agent = LaGrabberDefaultAgent;
  unsigned Port = 0;
  String UserName;
  String Password;
  String FileName = LaGrabberDefaultFileName;
  TLaOutputMode OutputMode = TLaOutputMode::omFile;

private:
  TLaUrlGrabberDefPropEdTrick FEdTrick;
};

class TLaProxyingUrlGrabberDefaultProperties : public TLaCustomUrlGrabberDefaultProperties {
public:
  String ProxyAddresses = LaGrabberDefaultProxy;
  TLaProxyMode ProxyMode = TLaProxyMode::pmSysConfig;
  String ProxyIgnoreList = "<local>";
  String ProxyUserName;
  String ProxyPassword;
};

class TLaFtpUrlGrabberDefaultProperties : public TLaProxyingUrlGrabberDefaultProperties {
public:
  TLaFtpUrlGrabberDefaultProperties() { Port = 21; }
  String ProtocolName() const override { return "FTP"; }
  // Also Mode and Passive from another FTP set.
  void Assign(const TPersistent* Source) override;
  bool Passive = true;
  TLaFtpDownloadMode Mode = TLaFtpDownloadMode::hmBinary;
};

class TLaHttpUrlGrabberDefaultProperties : public TLaProxyingUrlGrabberDefaultProperties {
public:
  TLaHttpUrlGrabberDefaultProperties() { Port = 80; }
  String ProtocolName() const override { return "HTTP"; }
  String Referer;
};

class TLaLocalFileUrlGrabberProperties : public TLaCustomUrlGrabberDefaultProperties {
public:
  String ProtocolName() const override { return "LocalFile"; }
  // Also PreserveAttributes from another local-file set.
  void Assign(const TPersistent* Source) override;
  bool PreserveAttributes = true;
};
