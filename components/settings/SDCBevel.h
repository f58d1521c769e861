#pragma once
// The frame settings of a control face and the room the frame takes on each
// side, recomputed at every change.

#include "components/settings/SDCClass.h"
#include "components/settings/SDCGraph.h"
#include "framework/core/EnumSet.h"
#include "framework/graphics/Graphics.h"

enum TSDCBevelStyle : std::uint8_t { bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow };
enum TSDCFrameSide : std::uint8_t { fsBottom, fsLeft, fsRight, fsTop };
using TSDCFrameSides = TEnumSet<TSDCFrameSide>;
enum TSDCEdgeStyle : std::uint8_t {
  etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised, etSunken
};
enum TSDCBevelMode : std::uint8_t { bmCustom, bmStandard, bmEdge, bmWindows };

class TSDCBevel : public TSDCObject {
  VORNAXIS_CLASS_INFO

public:
  TSDCObjectClass ObjectClass() const override { return SDCObjectClassOf<TSDCBevel>(); }

  // Shadow styles come in pairs: setting one to bvShadow sets the other too,
  // and leaving bvShadow resets the other to bvNone.
  TSDCBevelStyle StyleInner() const { return FStyleInner; }
  void SetStyleInner(TSDCBevelStyle Value) { SetCoupledStyle(FStyleInner, FStyleOuter, Value); }
  TSDCBevelStyle StyleOuter() const { return FStyleOuter; }
  void SetStyleOuter(TSDCBevelStyle Value) { SetCoupledStyle(FStyleOuter, FStyleInner, Value); }
  // 0..50.
  int WidthInner() const { return FWidthInner; }
  void SetWidthInner(int Value);
  int WidthOuter() const { return FWidthOuter; }
  void SetWidthOuter(int Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { SetField(FBorderColor, Value); }
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { SetField(FLightColor, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { SetField(FShadowColor, Value); }
  TSDCFrameSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TSDCFrameSides Value) { SetField(FBorderSides, Value); }
  std::uint8_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(std::uint8_t Value) { SetField(FBorderWidth, Value); }
  std::uint8_t BorderInnerWidth() const { return FBorderInnerWidth; }
  void SetBorderInnerWidth(std::uint8_t Value) { SetField(FBorderInnerWidth, Value); }
  TSDCEdgeStyle EdgeStyle() const { return FEdgeStyle; }
  void SetEdgeStyle(TSDCEdgeStyle Value) { SetField(FEdgeStyle, Value); }
  TSDCBevelMode Mode() const { return FMode; }
  void SetMode(TSDCBevelMode Value) { SetField(FMode, Value); }
  // Reports a change only in bmStandard, where it shows.
  TSDCBorderStyle StandardStyle() const { return FStandardStyle; }
  void SetStandardStyle(TSDCBorderStyle Value);
  // Whether the system draws the frame itself (bmWindows).
  bool SystemFrame() const { return FSystemFrame; }
  void SetSystemFrame(bool Value) { SetField(FSystemFrame, Value); }

  // Pixels the frame takes on the left and top, and on the right and bottom.
  int Extent() const { return FExtent; }
  int RightBottomExtent() const { return FRightBottomExtent; }

  // Recomputes both extents, then reports the change.
  void Change() override;
  // "{Custom style}", "{Standard style}", "{Edged style}", "{Windows style}".
  String Summary() const override;
  // Every setting copied as it is (no coupling), then one change.
  void AssignFrom(const TPersistent* Source) override;

private:
  void SetCoupledStyle(TSDCBevelStyle& Field, TSDCBevelStyle& Other, TSDCBevelStyle Value);
  int ComputeExtent() const;

  TSDCBevelStyle FStyleInner = bvNone;
  TSDCBevelStyle FStyleOuter = bvNone;
  int FWidthInner = 1;
  int FWidthOuter = 1;
  TColor FBorderColor = clBtnFace;
  TColor FLightColor = clBtnHighlight;
  TColor FShadowColor = clBtnShadow;
  TSDCFrameSides FBorderSides{fsBottom, fsLeft, fsRight, fsTop};
  std::uint8_t FBorderWidth = 0;
  std::uint8_t FBorderInnerWidth = 0;
  TSDCEdgeStyle FEdgeStyle = etEtched;
  TSDCBevelMode FMode = bmCustom;
  TSDCBorderStyle FStandardStyle = lsSingleLowered;
  bool FSystemFrame = false;
  int FExtent = 0;
  int FRightBottomExtent = 0;
};
