#include "components/logalert/LaUrlGrabberProperties.h"

const char* const LaGrabberDefaultAgent = "Vornaxis URL Grabber";
const char* const LaGrabberDefaultFileName = "output.txt";
const char* const LaGrabberDefaultProxy = "proxy.invalid:8080";

TLaCustomUrlGrabberDefaultProperties::TLaCustomUrlGrabberDefaultProperties() : FEdTrick(this) {}

void TLaCustomUrlGrabberDefaultProperties::Assign(const TPersistent* Source) {
  auto source = dynamic_cast<const TLaCustomUrlGrabberDefaultProperties*>(Source);
  if (!source) return TPersistent::Assign(Source);
  Agent = source->Agent;
  Port = source->Port;
  Password = source->Password;
  UserName = source->UserName;
  FileName = source->FileName;
  OutputMode = source->OutputMode;
}

void TLaFtpUrlGrabberDefaultProperties::Assign(const TPersistent* Source) {
  TLaCustomUrlGrabberDefaultProperties::Assign(Source);
  if (auto ftp = dynamic_cast<const TLaFtpUrlGrabberDefaultProperties*>(Source)) {
    Mode = ftp->Mode;
    Passive = ftp->Passive;
  }
}

void TLaLocalFileUrlGrabberProperties::Assign(const TPersistent* Source) {
  TLaCustomUrlGrabberDefaultProperties::Assign(Source);
  if (auto local = dynamic_cast<const TLaLocalFileUrlGrabberProperties*>(Source))
    PreserveAttributes = local->PreserveAttributes;
}
