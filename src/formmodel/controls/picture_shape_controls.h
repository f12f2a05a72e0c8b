// The static pictures of dialog templates: frames, filled rectangles, etched lines, icons, bitmaps and
// metafiles.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadCustomPicture : public TRadControl {
 public:
  TRadCustomPicture();
};

class TRadShapePicture : public TRadCustomPicture {
 public:
  TRadShapePicture();
};

class TRadFramePicture : public TRadShapePicture {
  GS_OBJECT(TRadFramePicture)
 public:
  TRadFramePicture();
  WideString GetDisplayName() const override;
};

class TRadRectanglePicture : public TRadShapePicture {
  GS_OBJECT(TRadRectanglePicture)
 public:
  TRadRectanglePicture();
  WideString GetDisplayName() const override;
};

class TRadImagePicture : public TRadCustomPicture {
 public:
};

class TRadIconPicture : public TRadImagePicture {
  GS_OBJECT(TRadIconPicture)
 public:
  WideString GetDisplayName() const override;
};

class TRadBitmapPicture : public TRadImagePicture {
  GS_OBJECT(TRadBitmapPicture)
 public:
  WideString GetDisplayName() const override;
};

class TRadMetafilePicture : public TRadImagePicture {
  GS_OBJECT(TRadMetafilePicture)
 public:
  WideString GetDisplayName() const override;
};

}  // namespace gs
