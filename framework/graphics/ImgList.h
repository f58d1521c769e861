#pragma once
// Image lists: many small pictures of one size, each with its transparency,
// drawn by index, normally or in the greyed look of a disabled control.
// Controls that show the pictures hear of changes through change links.

#include <memory>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/graphics/Bitmaps.h"
#include "framework/graphics/GraphicsLayer.h"

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
using TImageIndex = int;

class TCustomImageList;

// Registered with an image list, calls OnChange whenever the list changes;
// unregisters itself when freed.
class TChangeLink : public TObject {
public:
  ~TChangeLink() override;
  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  virtual void Change();

  TNotifyEvent OnChange;

private:
  TWeakRef<TCustomImageList> FSender;
};

class TCustomImageList : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TCustomImageList(TComponent* AOwner);
  // A list of the given image size.
  TCustomImageList(TComponent* AOwner, int AWidth, int AHeight);
  ~TCustomImageList() override;
  void AssignFrom(const TPersistent* Source) override;

  int Width() const { return FWidth; }
  // A new size empties the list.
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Count() const;

  // Adds every image-sized piece of Image, left to right; Mask (monochrome,
  // white = transparent) may be null. Answers the index of the first piece.
  int Add(TBitmap* Image, TBitmap* Mask);
  // As Add, with the pixels of MaskColor transparent (clDefault: the colour
  // of Image's bottom-left pixel).
  int AddMasked(TBitmap* Image, TColor MaskColor);
  int AddIcon(TIcon* Image);
  void Insert(int Index, TBitmap* Image, TBitmap* Mask);
  void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
  // Raise EInvalidOperation "Invalid ImageList Index" for a bad index.
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
  void Delete(int Index);
  void Move(int CurIndex, int NewIndex);
  void Clear();

  // A bad index draws nothing. Disabled images are greyed: their shape (the
  // pixels that are neither transparent nor white) in the button-highlight
  // colour one pixel down and right, then in the button-shadow colour.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);
  // Sizes Image to the list's image size and draws the image onto it (its
  // transparent pixels leave Image's pixels as they were); false for a bad
  // index.
  bool GetBitmap(int Index, TBitmap* Image);

  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value) { FBlendColor = Value; }
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType Value);
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);
  int AllocBy() const { return FAllocBy; }
  void SetAllocBy(int Value) { FAllocBy = Value; }

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  TNotifyEvent OnChange;

  struct TData;

protected:
  virtual void Change();
  virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, TDrawingStyle Style, TImageType Type, bool Enabled);
  // A form resource holds the images as the binary property "Bitmap": the
  // number of images (32 bits), then the images side by side as one bitmap
  // and, for a masked list, the mask (white where transparent), each a
  // 32-bit byte count followed by the bitmap's stream form. This is the
  // layout the settings set's image list items read as their "Bitmap".
  void DefineProperties(TFiler* Filer) override;

private:
  void CheckIndex(int Index) const;
  void SetSize(int AWidth, int AHeight);
  void ReadImages(TStream* Stream);
  void WriteImages(TStream* Stream) const;

  std::unique_ptr<TData> FData;
  int FWidth = 16;
  int FHeight = 16;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  bool FMasked = true;
  int FAllocBy = 4;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
  // Kept both ways by the links themselves (each registers and leaves).
  std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
  VORNAXIS_CLASS_INFO

public:
  using TCustomImageList::TCustomImageList;
};

// Points Field at Value for a component that shows its pictures: the old list
// forgets Link and Watcher, the new one reports its changes to Link and its
// freeing to Watcher. Nothing happens when Field already holds Value.
void ChangeImageList(TCustomImageList*& Field, TCustomImageList* Value, TChangeLink* Link, TComponent* Watcher);
// The same for a link that reads null once its list is gone.
void ChangeImageList(TWeakRef<TCustomImageList>& Field, TCustomImageList* Value, TChangeLink* Link,
                     TComponent* Watcher);
