#pragma once
// The concrete grabbers: HTTP and FTP through the transfer service (with
// proxy settings and one event per status notification), and local files.

#include "components/logalert/LaUrlGrabberProperties.h"
#include "components/logalert/LaUrlListGrabber.h"

#include "framework/core/Internet.h"

class TLaProxyingUrlGrabber;

// The workers: HTTP and FTP through the transfer service, with what the URL
// names taking the place of empty properties; local files read directly.
// Each takes what it sends for from the grabber when it is made.
class TLaProxyingUrlGrabberThread : public TLaCustomUrlGrabberThread {
protected:
  TLaProxyingUrlGrabberThread(TLaProxyingUrlGrabber& Grabber, const String& Scheme);
  // Runs the transfer of the session and the request.
  void Transfer(std::int64_t BlockSize, bool ContinueChecksWithoutLength);

  TInternetSessionOptions FSession;
  TInternetRequestOptions FRequest;
};

class TLaHttpUrlGrabberThread : public TLaProxyingUrlGrabberThread {
public:
  explicit TLaHttpUrlGrabberThread(TLaCustomUrlGrabber* Grabber);

protected:
  void Download() override;
};

class TLaFtpUrlGrabberThread : public TLaProxyingUrlGrabberThread {
public:
  // The proxy's user name and password go only to a proxy named by hand.
  explicit TLaFtpUrlGrabberThread(TLaCustomUrlGrabber* Grabber);

protected:
  void Download() override;
};

class TLaLocalFileUrlGrabberThread : public TLaCustomUrlGrabberThread {
public:
  explicit TLaLocalFileUrlGrabberThread(TLaCustomUrlGrabber* Grabber);

protected:
  // Only what is a regular file is read: a pipe or a device could keep the
  // run waiting or reading for ever.
  void Download() override;
  // The saved copy takes the source's attributes.
  void FileSaved(const String& FileName) override;

private:
  String FPath;
  bool FPreserveAttributes;
  int FAttributes = 0;
};

class TLaProxyingUrlGrabber : public TLaCustomUrlGrabber, public TLaProxySettings {
public:
  explicit TLaProxyingUrlGrabber(TComponent* AOwner);

protected:
  // OnStatusChange, then the event of the status code unless the handler of
  // OnStatusChange stopped, restarted or freed the grabber.
  void NotifyStatusChange(int Status) override;
};

class TLaHttpUrlGrabber : public TLaProxyingUrlGrabber {
  VORNAXIS_CLASS_INFO

public:
  using TLaProxyingUrlGrabber::TLaProxyingUrlGrabber;
  String UrlPrefix() const override { return "http://"; }
  String ProtocolName() const override { return "HTTP"; }
  bool AcceptsUrl(const String& Url) const override;
  TLaUrlGrabberThreadClass WorkerThreadClass() const override {
    return &CreateUrlGrabberThread<TLaHttpUrlGrabberThread>;
  }
  TLaUrlGrabberDefaultPropertiesClass DefaultPropertiesClass() const override {
    return &CreateUrlGrabberDefaultProperties<TLaHttpUrlGrabberDefaultProperties>;
  }
  const String& Referer() const { return FReferer; }
  void SetReferer(const String& Value) { FReferer = Value; }

private:
  String FReferer;
};

class TLaFtpUrlGrabber : public TLaProxyingUrlGrabber, public TLaFtpSettings {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaFtpUrlGrabber(TComponent* AOwner);
  String UrlPrefix() const override { return "ftp://"; }
  String ProtocolName() const override { return "FTP"; }
  bool AcceptsUrl(const String& Url) const override;
  TLaUrlGrabberThreadClass WorkerThreadClass() const override { return &CreateUrlGrabberThread<TLaFtpUrlGrabberThread>; }
  TLaUrlGrabberDefaultPropertiesClass DefaultPropertiesClass() const override {
    return &CreateUrlGrabberDefaultProperties<TLaFtpUrlGrabberDefaultProperties>;
  }
};

class TLaLocalFileUrlGrabber : public TLaCustomUrlGrabber {
  VORNAXIS_CLASS_INFO

public:
  using TLaCustomUrlGrabber::TLaCustomUrlGrabber;
  String UrlPrefix() const override { return "file://"; }
  String ProtocolName() const override { return "LocalFile"; }
  bool AcceptsUrl(const String& Url) const override;
  // Only the path: "file://" cut off, else the name expanded to a full path.
  TLaUrlParts SplitUrl(const String& Url) const override;
  TLaUrlGrabberThreadClass WorkerThreadClass() const override {
    return &CreateUrlGrabberThread<TLaLocalFileUrlGrabberThread>;
  }
  TLaUrlGrabberDefaultPropertiesClass DefaultPropertiesClass() const override {
    return &CreateUrlGrabberDefaultProperties<TLaLocalFileUrlGrabberProperties>;
  }
  bool PreserveAttributes() const { return FPreserveAttributes; }
  void SetPreserveAttributes(bool Value) { FPreserveAttributes = Value; }

private:
  bool FPreserveAttributes = true;
};

// Puts the three grabber classes in the process-wide class list (once).
void RegisterUrlGrabberClasses();
