#pragma once
// The 3D text settings of a caption: style, light and shadow depths and
// colours, the side the shadow falls to and how a disabled caption looks.

#include "components/settings/SDCClass.h"
#include "components/settings/SDCGraph.h"
#include "framework/graphics/Graphics.h"

class TSDC3DCaption : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDC3DCaption>(); }

  TSDCDisabledStyle DisabledStyle() const { return FDisabledStyle; }
  void SetDisabledStyle(TSDCDisabledStyle Value) { SetField(FDisabledStyle, Value); }
  std::uint8_t LightDepth() const { return FLightDepth; }
  void SetLightDepth(std::uint8_t Value) { SetField(FLightDepth, Value); }
  std::uint8_t ShadowDepth() const { return FShadowDepth; }
  void SetShadowDepth(std::uint8_t Value) { SetField(FShadowDepth, Value); }
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { SetField(FLightColor, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { SetField(FShadowColor, Value); }
  TSDCThreeDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TSDCThreeDOrientation Value) { SetField(FOrientation, Value); }
  TSDCThreeDStyle Style() const { return FStyle; }
  void SetStyle(TSDCThreeDStyle Value) { SetField(FStyle, Value); }
  int Tracing() const { return FTracing; }
  void SetTracing(int Value) { SetField(FTracing, Value); }

  // The style word in braces: "{Disabled}", "{sunken}", ...
  String Summary() const override;
  // Everything but the orientation, then one change.
  void AssignFrom(const TPersistent* Source) override;

protected:
  // Copies the settings Assign copies, without a change.
  void CopyCaption(const TSDC3DCaption& Source);

private:
  TSDCDisabledStyle FDisabledStyle = dsAuto;
  std::uint8_t FLightDepth = 1;
  std::uint8_t FShadowDepth = 1;
  TColor FLightColor = clBtnHighlight;
  TColor FShadowColor = clBtnShadow;
  TSDCThreeDOrientation FOrientation = toTopLeft;
  TSDCThreeDStyle FStyle = tdNone;
  int FTracing = 0;
};
