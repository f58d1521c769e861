/*
 * Holds the default setting texts, the enum name tables and the published-property tables of the
 * default-property sets. Each table is built once, on its first request, by listing setting names
 * for PublishedUrlSetting. AssignFrom copies along the class chain: the base copies the common
 * settings from any set of the family, and the FTP and local-file sets add their own fields only
 * when the source is of their own kind.
 */
#include "components/logalert/LaUrlGrabberProperties.h"

#include "framework/core/SysUtils.h"

const char* const LaGrabberDefaultAgent = "Vornaxis URL Grabber";
const char* const LaGrabberDefaultFileName = "output.txt";
const char* const LaGrabberDefaultProxy = "proxy.invalid:8080";
const char* const LaGrabberDefaultProxyIgnoreList = "<local>";

// Names are in enumerator order, so an enum's value indexes its name; the static table is built on
// the first call.
const TEnumNames& OutputModeNames() {
  static const TEnumNames names{"omFile", "omStream"};
  return names;
}

const TEnumNames& ProxyModeNames() {
  static const TEnumNames names{"pmNoProxy", "pmSysConfig", "pmManual"};
  return names;
}

const TEnumNames& FtpDownloadModeNames() {
  static const TEnumNames names{"hmBinary", "hmAscii"};
  return names;
}

// Declared noreturn, which lets PublishedUrlSetting end on this call without a return value.
void UnknownUrlSetting(const String& Name) { throw EArgumentException(Format("Property %s does not exist", {Name})); }

// ---------------------------------------------------------------------------
// The tables

const TMetaClass* TLaUrlGrabberDefPropEdTrick::StaticClass() {
  using C = TLaUrlGrabberDefPropEdTrick;
  // Publishes the owner pointer, so that an editor reached through the handle can find the set it
  // edits.
  static const TMetaClass Class = DeclareClass<C, TPersistent>({Published("DefaultProperties", &C::DefaultProperties)});
  return &Class;
}

const TMetaClass* TLaCustomUrlGrabberDefaultProperties::StaticClass() {
  using C = TLaCustomUrlGrabberDefaultProperties;
  // With no PortDefault given, Port's stored-form default is 0.
  static const TMetaClass Class = DeclareClass<C, TPersistent>(
      PublishedUrlSettings<C>({"Agent", "Port", "UserName", "Password", "FileName", "OutputMode"}));
  return &Class;
}

const TMetaClass* TLaProxyingUrlGrabberDefaultProperties::StaticClass() {
  using C = TLaProxyingUrlGrabberDefaultProperties;
  static const TMetaClass Class = DeclareClass<C, TLaCustomUrlGrabberDefaultProperties>(PublishedUrlSettings<C>(
      {"ProxyAddresses", "ProxyMode", "ProxyIgnoreList", "ProxyUserName", "ProxyPassword"}));
  return &Class;
}

// Port published again, with the set's own port as its default.
const TMetaClass* TLaFtpUrlGrabberDefaultProperties::StaticClass() {
  using C = TLaFtpUrlGrabberDefaultProperties;
  // 21 matches the port the constructor sets, so an FTP set whose port was never changed stores no
  // port.
  static const TMetaClass Class =
      DeclareClass<C, TLaProxyingUrlGrabberDefaultProperties>(PublishedUrlSettings<C>({"Passive", "Mode", "Port"}, 21));
  return &Class;
}

const TMetaClass* TLaHttpUrlGrabberDefaultProperties::StaticClass() {
  using C = TLaHttpUrlGrabberDefaultProperties;
  static const TMetaClass Class =
      DeclareClass<C, TLaProxyingUrlGrabberDefaultProperties>(PublishedUrlSettings<C>({"Referer", "Port"}, 80));
  return &Class;
}

const TMetaClass* TLaLocalFileUrlGrabberProperties::StaticClass() {
  using C = TLaLocalFileUrlGrabberProperties;
  // Only PreserveAttributes is added; Port keeps the base default of 0.
  static const TMetaClass Class =
      DeclareClass<C, TLaCustomUrlGrabberDefaultProperties>(PublishedUrlSettings<C>({"PreserveAttributes"}));
  return &Class;
}

// ---------------------------------------------------------------------------
// Assigning

TLaCustomUrlGrabberDefaultProperties::TLaCustomUrlGrabberDefaultProperties() : FEdTrick(this) {}

void TLaCustomUrlGrabberDefaultProperties::AssignFrom(const TPersistent* Source) {
  auto source = dynamic_cast<const TLaCustomUrlGrabberDefaultProperties*>(Source);
  if (!source) return TPersistent::AssignFrom(Source);
  // Assigns through the TLaUrlGrabberSettings base only, so the edit handle keeps pointing at this
  // set and not at the source.
  static_cast<TLaUrlGrabberSettings&>(*this) = *source;
}

void TLaFtpUrlGrabberDefaultProperties::AssignFrom(const TPersistent* Source) {
  TLaCustomUrlGrabberDefaultProperties::AssignFrom(Source);
  // Runs after the base copy. A source of another kind in the family gives only the common
  // settings; a source outside the family goes to whatever TPersistent::AssignFrom does with it.
  if (auto ftp = dynamic_cast<const TLaFtpUrlGrabberDefaultProperties*>(Source))
    static_cast<TLaFtpSettings&>(*this) = *ftp;
}

void TLaLocalFileUrlGrabberProperties::AssignFrom(const TPersistent* Source) {
  TLaCustomUrlGrabberDefaultProperties::AssignFrom(Source);
  if (auto local = dynamic_cast<const TLaLocalFileUrlGrabberProperties*>(Source))
    FPreserveAttributes = local->FPreserveAttributes;
}
