#pragma once
// A list of text lines drawn one under the other, each with its own font
// style and a state image in front of it, like the steps of an installer.

#include <memory>
#include <vector>

#include "components/logalert/LaExControls.h"
#include "framework/core/OwnedPart.h"
#include "framework/graphics/ImgList.h"

class TLaInstallLabel : public TLaExGraphicControl {
  VORNAXIS_CLASS_INFO

public:
  explicit TLaInstallLabel(TComponent* AOwner);
  ~TLaInstallLabel() override;

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TStrings* Lines() const { return FLines; }
  void SetLines(const TStrings* Value);
  int TextOffset() const { return FTextOffset; }
  void SetTextOffset(int Value);
  int ImageOffset() const { return FImageOffset; }
  void SetImageOffset(int Value);
  int LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(int Value);
  int DefaultImage() const { return FDefaultImage; }
  void SetDefaultImage(int Value);

  // Gives line Index the image and style; ELACSException for a line that
  // does not exist.
  void SetLineStyle(int Index, int ImageIndex, TFontStyles Style);
  // The same, after every line went back to the label font's style and the
  // default image.
  void SetLineStyleExclusive(int Index, int ImageIndex, TFontStyles Style);
  TFontStyles LineFontStyle(int Index);
  int LineImage(int Index);
  // The rectangle line Index is drawn in.
  TRect LineRect(int Index);

protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  struct TLineStyle {
    TFontStyles Style;
    int Image;
  };
  void AdjustLineStyles();
  int LineTop(int Index, int Height) const;
  // Whether line rectangle R reaches into the label, its image included.
  bool LineShows(const TRect& R) const;
  void DrawDesignOutline(TCanvas* Canvas);
  void CheckLineIndex(int Index) const;

  TWeakRef<TCustomImageList> FImages;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  // Made and freed by the label; a caller may free it, and the next read
  // makes an empty list again.
  TOwnedPart<TStringList> FLines;
  std::vector<TLineStyle> FLineStyles;
  int FTextOffset = 24;
  int FImageOffset = 2;
  int FLineSpacing = 10;
  int FDefaultImage = -1;
};
