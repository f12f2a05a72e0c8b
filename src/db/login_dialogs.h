// The two small dialogs of the database layer, as interfaces the user
// interface registers (platform/dialog_registry.h): the login that asks for
// a user name and password, and the modeless "Please wait..." window shown
// while a connection opens. A program without them (the console builder)
// asks nothing: a missing name or password is an error there.
#pragma once

#include "platform/text_types.h"

namespace gs {

class IGsPasswordDialog {
 public:
  static constexpr const char* kDialogName = "TGsPasswordDialog";
  virtual ~IGsPasswordDialog() = default;
  virtual void SetUserName(const WideString& name) = 0;
  virtual WideString GetUserName() const = 0;
  virtual void SetPassword(const WideString& password) = 0;
  virtual WideString GetPassword() const = 0;
  virtual void SetSavePassword(bool save) = 0;
  virtual bool GetSavePassword() const = 0;
  // Modal; true for OK. The focus starts in the password field when a user
  // name is filled in, else in the user-name field.
  virtual bool Execute() = 0;
};

class IGsConnectingDialog {
 public:
  static constexpr const char* kDialogName = "TGsConnectingDialog";
  virtual ~IGsConnectingDialog() = default;
  // Shown without modality and without a way for the user to close it.
  virtual void Show() = 0;
  // Shows the text and repaints at once: callers keep the thread busy.
  virtual void SetMessage(const WideString& text) = 0;
  virtual void Close() = 0;
};

}  // namespace gs
