/*
 * Wraps each drawing-library handle in an object: the constructor creates the handle, the
 * destructor deletes it, and every call's status passes through Remember. The most recent failure
 * therefore stays readable through LastResult even after later calls succeed. Objects pass one
 * another to library calls through HandleOf, which turns a missing wrapper into a null handle. The
 * library session is started on the first allocation of a wrapper with new, through the operator
 * new that every wrapper inherits.
 */
#include "components/office/OxGDIP.h"

#include <new>

namespace {

// A missing wrapper stands for a missing handle.
template <class W>
auto HandleOf(const W* Wrapper) -> decltype(Wrapper->Handle()) {
  // The return type follows each wrapper's own Handle(), so the const handle type passes through
  // unchanged and a null wrapper yields a null pointer of that type.
  return Wrapper ? Wrapper->Handle() : nullptr;
}

// Started with the first object and ended when the process ends.
class TGdiplusSession {
public:
  // The token written by startup is the one handed back at shutdown; it is owned here and is not
  // exposed.
  TGdiplusSession() { AaStartup(FToken); }
  ~TGdiplusSession() { AaShutdown(FToken); }

private:
  std::uintptr_t FToken = 0;
};

}  // namespace

TGPPoint MakePoint(int X, int Y) { return {X, Y}; }

TGPRectF MakeRect(float X, float Y, float Width, float Height) { return {X, Y, Width, Height}; }

// A function-local static is built on the first call only (thread-safely under C++11) and
// destroyed during static destruction at exit, so repeated calls cost nothing.
void StartGdiplus() { static TGdiplusSession session; }

void* TGdiplusBase::operator new(std::size_t Size) {
  // A wrapper made with new finds the library started before its constructor runs; a wrapper made
  // on the stack does not pass through here.
  StartGdiplus();
  if (void* memory = AaAlloc(Size)) return memory;
  // Running out of memory is reported by throwing, as any operator new must, not through a status.
  throw std::bad_alloc();
}

void TGdiplusBase::operator delete(void* Memory) { AaFree(Memory); }

TGPStatus TGdiplusBase::Remember(TGPStatus Status) {
  // Successes are not stored. Once a call fails, LastResult keeps reporting that failure until
  // another failure replaces it.
  if (Status != TGPStatus::Ok) FLastResult = Status;
  return Status;
}

// The pen width is measured in world units.
TGPPen::TGPPen(TAaArgb Color, float Width) { Remember(AaCreatePen(Color, Width, TAaUnit::World, FPen)); }

TGPPen::~TGPPen() { AaDeletePen(FPen); }

TGPStatus TGPPen::SetDashStyle(TAaDashStyle Style) { return Remember(AaSetPenDashStyle(FPen, Style)); }

TGPBrush::~TGPBrush() { AaDeleteBrush(FBrush); }

TGPSolidBrush::TGPSolidBrush(TAaArgb Color) { Remember(AaCreateSolidBrush(Color, FBrush)); }

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& Rect, TAaArgb Color1, TAaArgb Color2,
                                               TAaLinearGradientMode Mode) {
  // Outside the rectangle the gradient repeats, because the wrap mode is Tile.
  Remember(AaCreateLinearGradientBrush(Rect, Color1, Color2, Mode, TAaWrapMode::Tile, FBrush));
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* Path) {
  // A null path reaches the library as a null handle; whatever failure the library reports lands
  // in LastResult.
  Remember(AaCreatePathGradientBrush(HandleOf(Path), FBrush));
}

TGPStatus TGPPathGradientBrush::SetCenterColor(TAaArgb Color) {
  // This returns the object's recorded failure rather than this call's status, so an earlier
  // failure is reported even when this call succeeds.
  Remember(AaSetPathGradientCenterColor(FBrush, Color));
  return LastResult();
}

int TGPPathGradientBrush::GetPointCount() {
  // Because count starts at 0, a query that leaves it unset answers 0.
  int count = 0;
  Remember(AaGetPathGradientPointCount(FBrush, count));
  return count;
}

TGPStatus TGPPathGradientBrush::SetSurroundColors(const TAaArgb* Colors, int& Count) {
  const int points = GetPointCount();
  // These checks run before any library call. Null colours, more colours than points, or a brush
  // with no points all give InvalidParameter, which is returned but not recorded in LastResult.
  // Example: with 4 points, Count 5 is refused and Count 3 goes through.
  if (!Colors || Count > points || points <= 0) return TGPStatus::InvalidParameter;
  int used = Count;
  // The library writes the number it used into a copy. Count is updated only while the object has
  // recorded no failure, whether from this call or an earlier one.
  Remember(AaSetPathGradientSurroundColors(FBrush, Colors, used));
  if (LastResult() == TGPStatus::Ok) Count = used;
  return LastResult();
}

TGPStatus TGPPathGradientBrush::SetCenterPoint(TGPPoint Point) {
  // The integer point is converted to the library's float point.
  return Remember(
      AaSetPathGradientCenterPoint(FBrush, TAaPointF{static_cast<float>(Point.X), static_cast<float>(Point.Y)}));
}

TGPGraphicsPath::TGPGraphicsPath(TAaFillMode FillMode) { Remember(AaCreatePath(FillMode, FPath)); }

TGPGraphicsPath::~TGPGraphicsPath() { AaDeletePath(FPath); }

TGPStatus TGPGraphicsPath::CloseFigure() { return Remember(AaClosePathFigure(FPath)); }

TGPStatus TGPGraphicsPath::AddLine(float X1, float Y1, float X2, float Y2) {
  return Remember(AaAddPathLine(FPath, X1, Y1, X2, Y2));
}

TGPStatus TGPGraphicsPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle) {
  return Remember(AaAddPathArc(FPath, X, Y, Width, Height, StartAngle, SweepAngle));
}

TGPStatus TGPGraphicsPath::AddEllipse(float X, float Y, float Width, float Height) {
  return Remember(AaAddPathEllipse(FPath, X, Y, Width, Height));
}

TGPRegion::TGPRegion(const TGPRectF& Rect) { Remember(AaCreateRegionRect(Rect, FRegion)); }

TGPRegion::TGPRegion(const TGPGraphicsPath* Path) { Remember(AaCreateRegionPath(HandleOf(Path), FRegion)); }

TGPRegion::~TGPRegion() { AaDeleteRegion(FRegion); }

TGPStatus TGPRegion::Exclude(const TGPGraphicsPath* Path) {
  return Remember(AaCombineRegionPath(FRegion, HandleOf(Path), TAaCombineMode::Exclude));
}

TGPStatus TGPRegion::Union(const TGPRegion* Region) {
  return Remember(AaCombineRegionRegion(FRegion, HandleOf(Region), TAaCombineMode::Union));
}

TGPFontFamily::TGPFontFamily(const String& Name) { Remember(AaCreateFontFamily(Name, FFamily)); }

TGPFontFamily::~TGPFontFamily() { AaDeleteFontFamily(FFamily); }

TGPFont::TGPFont(const TGPFontFamily* Family, float EmSize, int Style, TAaUnit Unit) {
  Remember(AaCreateFont(HandleOf(Family), EmSize, Style, Unit, FFont));
}

TGPFont::~TGPFont() { AaDeleteFont(FFont); }

TGPStringFormat::TGPStringFormat(int Flags, int Language) {
  Remember(AaCreateStringFormat(Flags, Language, FFormat));
}

TGPStringFormat::~TGPStringFormat() { AaDeleteStringFormat(FFormat); }

TGPStatus TGPStringFormat::SetAlignment(TAaStringAlignment Alignment) {
  return Remember(AaSetStringFormatAlign(FFormat, Alignment));
}

TGPStatus TGPStringFormat::SetLineAlignment(TAaStringAlignment Alignment) {
  return Remember(AaSetStringFormatLineAlign(FFormat, Alignment));
}

TGPStatus TGPStringFormat::SetTrimming(TAaStringTrimming Trimming) {
  return Remember(AaSetStringFormatTrimming(FFormat, Trimming));
}

TGPStatus TGPStringFormat::SetHotkeyPrefix(TAaHotkeyPrefix Prefix) {
  return Remember(AaSetStringFormatHotkeyPrefix(FFormat, Prefix));
}

// The bytes are an encoded image. A decoding failure is recorded, and the size getters then answer
// 0.
TGPImage::TGPImage(const void* Bytes, std::size_t Count) { Remember(AaLoadImage(Bytes, Count, FImage)); }

TGPImage::~TGPImage() { AaDisposeImage(FImage); }

unsigned TGPImage::GetWidth() {
  unsigned width = 0;
  // A failed query answers 0 rather than whatever the library left in width, so 0 also signals an
  // unreadable image.
  return Remember(AaGetImageWidth(FImage, width)) == TGPStatus::Ok ? width : 0;
}

unsigned TGPImage::GetHeight() {
  unsigned height = 0;
  return Remember(AaGetImageHeight(FImage, height)) == TGPStatus::Ok ? height : 0;
}

int TGPImage::GetFormat() {
  TAaImageFormat format = TAaImageFormat::Undefined;
  // A failed query answers 0; otherwise this returns the library's format enumerator as its
  // integer value.
  if (Remember(AaGetImageRawFormat(FImage, format)) != TGPStatus::Ok) return 0;
  return static_cast<int>(format);
}

TGPGraphics::TGPGraphics(HDC DC) { Remember(AaCreateGraphics(DC, FGraphics)); }

TGPGraphics::~TGPGraphics() { AaDeleteGraphics(FGraphics); }

TGPStatus TGPGraphics::SetTextRenderingHint(TAaTextRenderingHint Hint) {
  return Remember(AaSetTextRenderingHint(FGraphics, Hint));
}

TGPStatus TGPGraphics::SetSmoothingMode(TAaSmoothingMode Mode) {
  return Remember(AaSetSmoothingMode(FGraphics, Mode));
}

TGPStatus TGPGraphics::DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path) {
  return Remember(AaDrawPath(FGraphics, HandleOf(Pen), HandleOf(Path)));
}

TGPStatus TGPGraphics::FillPath(const TGPBrush* Brush, const TGPGraphicsPath* Path) {
  return Remember(AaFillPath(FGraphics, HandleOf(Brush), HandleOf(Path)));
}

TGPStatus TGPGraphics::FillRectangle(const TGPBrush* Brush, float X, float Y, float Width, float Height) {
  return Remember(AaFillRectangle(FGraphics, HandleOf(Brush), X, Y, Width, Height));
}

TGPStatus TGPGraphics::FillRectangleRect(const TGPBrush* Brush, const TGPRectF& Rect) {
  // This unpacks the rectangle and goes through FillRectangle, so the status is recorded once.
  return FillRectangle(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

TGPStatus TGPGraphics::DrawString(const String& Text, int Length, const TGPFont* Font, const TGPRectF& Layout,
                                  const TGPStringFormat* Format, const TGPBrush* Brush) {
  return Remember(AaDrawString(FGraphics, Text, Length, HandleOf(Font), Layout, HandleOf(Format), HandleOf(Brush)));
}

TGPStatus TGPGraphics::MeasureString(const String& Text, int Length, const TGPFont* Font, const TGPRectF& Layout,
                                     const TGPStringFormat* Format, TGPRectF& Bounds, int* CodepointsFitted,
                                     int* LinesFilled) {
  return Remember(AaMeasureString(FGraphics, Text, Length, HandleOf(Font), Layout, HandleOf(Format), Bounds,
                                  CodepointsFitted, LinesFilled));
}

TGPStatus TGPGraphics::DrawImage(const TGPImage* Image, int X, int Y, int Width, int Height) {
  // The integer destination is converted to floats, and the image is drawn scaled to Width by
  // Height.
  return Remember(AaDrawImageRect(FGraphics, HandleOf(Image), static_cast<float>(X), static_cast<float>(Y),
                                  static_cast<float>(Width), static_cast<float>(Height)));
}

TGPStatus TGPGraphics::SetClip(const TGPRegion* Region, TAaCombineMode Mode) {
  return Remember(AaSetClipRegion(FGraphics, HandleOf(Region), Mode));
}
