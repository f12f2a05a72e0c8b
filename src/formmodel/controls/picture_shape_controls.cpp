#include "formmodel/controls/picture_shape_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadCustomPicture::TRadCustomPicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}

TRadShapePicture::TRadShapePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}

TRadFramePicture::TRadFramePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}
WideString TRadFramePicture::GetDisplayName() const { return LoadResString(SRadFramePictureName); }

TRadRectanglePicture::TRadRectanglePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}
WideString TRadRectanglePicture::GetDisplayName() const { return LoadResString(SRadRectanglePictureName); }



WideString TRadIconPicture::GetDisplayName() const { return LoadResString(SRadIconPictureName); }

WideString TRadBitmapPicture::GetDisplayName() const { return LoadResString(SRadBitmapPictureName); }

WideString TRadMetafilePicture::GetDisplayName() const { return LoadResString(SRadMetafilePictureName); }

}  // namespace gs
