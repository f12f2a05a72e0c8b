// The static pictures of dialog templates: frames, filled rectangles, etched
// lines, icons, bitmaps and metafiles. They read no platform property of
// their own; the form readers set their kind and names through setters.
// Image pictures size themselves to the picture they show.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

// TRadShapeKind: skBlack, skGray, skWhite, skEtched.
extern const TGsTypeInfo RadShapeKindType;
enum TRadShapeKind : int { skBlack, skGray, skWhite, skEtched };

class TRadCustomPicture : public TRadControl {
 public:
  TRadCustomPicture();
};

class TRadShapePicture : public TRadCustomPicture {
 public:
  TRadShapePicture();
  int GetZLayer() const override { return 1; }
  // The kind's colour; the inherited one for an etched shape.
  TColor GetColor() const override;
  TRadShapeKind GetKind() const { return static_cast<TRadShapeKind>(kind_->GetValue()); }
  void SetKind(TRadShapeKind kind) { kind_->SetValue(kind); }
  TEnumProperty* KindProperty() const { return kind_; }

 protected:
  // The view client size, raised to 2 where smaller.
  int ShapeWidth() const;
  int ShapeHeight() const;

 private:
  TEnumProperty* kind_;
};

class TRadFramePicture : public TRadShapePicture {
  GS_OBJECT(TRadFramePicture)
 public:
  TRadFramePicture();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadRectanglePicture : public TRadShapePicture {
  GS_OBJECT(TRadRectanglePicture)
 public:
  TRadRectanglePicture();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadImagePicture : public TRadCustomPicture {
 public:
  // The picture to show; an empty bitmap when there is none.
  virtual TBitmap GetGraphic() const { return TBitmap(); }
  // From the graphic (20 without one) plus twice the look's border width.
  int GetWidth() const override;
  int GetHeight() const override;
  void PaintControl() override;

 protected:
  // Shares the first row of the named node of the form's target when the
  // node is one the picture accepts.
  void AttachNamedPicture(const WideString& name, TPictureLink& link, const char* nodeClass);
};

class TRadIconPicture : public TRadImagePicture {
  GS_OBJECT(TRadIconPicture)
 public:
  TRadIconPicture();
  WideString GetDisplayName() const override;
  // The native icon, or the built-in "IconPicture" without one.
  TBitmap GetGraphic() const override;
  void Refresh() override;
  const WideString& GetIconName() const { return iconName_->GetValue(); }
  void SetIconName(const WideString& name) { iconName_->SetValue(name); }
  TPictureLink* GetIconLink() const { return icon_; }

 private:
  TStringProperty* iconName_;
  TPictureLink* icon_;
};

class TRadBitmapPicture : public TRadImagePicture {
  GS_OBJECT(TRadBitmapPicture)
 public:
  TRadBitmapPicture();
  WideString GetDisplayName() const override;
  // The picture the link shows for the current language.
  TBitmap GetGraphic() const override;
  void Refresh() override;
  const WideString& GetBitmapName() const { return bitmapName_->GetValue(); }
  void SetBitmapName(const WideString& name) { bitmapName_->SetValue(name); }
  TPictureLink* GetBitmapLink() const { return bitmap_; }

 private:
  TStringProperty* bitmapName_;
  TPictureLink* bitmap_;
};

class TRadMetafilePicture : public TRadImagePicture {
  GS_OBJECT(TRadMetafilePicture)
 public:
  WideString GetDisplayName() const override;
};

}  // namespace gs
