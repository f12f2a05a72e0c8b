// The database frames of the import wizard and of the memory dialogs: the
// connection (type, address, name, a browse button and Connect), and the
// choice of one field of a table with the encoding of its text and,
// optionally, the language it holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "exchange/import/import_files.h"
#include "uikit/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gs {

// The name a locale code is shown with ("German (Germany)"); the code
// itself when no name is known.
WideString CultureCaption(const AnsiString& code);

// The types this program has engines for, the embedded one first.
const std::vector<TGsDatabaseType>& OfferedDatabaseTypes();

class TConnectionFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TConnectionFrame(QWidget* parent = nullptr);
  ~TConnectionFrame() override;
  void Retranslate() override;
  void UpdateControls() override;

  TGsDatabaseType GetDatabaseType() const;
  void SetDatabaseType(TGsDatabaseType type);
  // The connection described by the controls (made on demand; the frame
  // keeps it).
  TGsDatabase* GetDatabase();
  void SetDatabase(const TGsDatabase& database);
  // A copy of the description, for a memory to own.
  std::unique_ptr<TGsDatabase> CreateDatabaseCopy();
  // Opens the connection (a login is asked for where the type needs one);
  // false when it was refused or cancelled. Errors are shown.
  bool Connect();
  void Disconnect();
  bool IsConnected() const { return database_ && database_->IsConnected(); }

  std::function<void()> OnConnect;

  QComboBox* TypeCombo() const { return typeCombo_; }
  QLineEdit* AddressEdit() const { return addressEdit_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QPushButton* BrowseButton() const { return browseButton_; }
  QPushButton* ConnectButton() const { return connectButton_; }

 private:
  void RebuildDatabase();
  void BrowseButtonClick();

  std::unique_ptr<TGsDatabase> database_;
  QLabel* typeLabel_;
  QComboBox* typeCombo_;
  QLabel* addressLabel_;
  QLineEdit* addressEdit_;
  QLabel* nameLabel_;
  QLineEdit* nameEdit_;
  QPushButton* browseButton_;
  QPushButton* connectButton_;
};

// The text fields of a table, with their types.
void ListTextFields(TGsDatabase& database, const std::string& table, std::vector<std::pair<std::string, int>>& fields);

class TFieldFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TFieldFrame(QWidget* parent = nullptr);
  ~TFieldFrame() override;
  void Retranslate() override;

  void ClearFields();
  void AddField(const std::string& name, int dataType);
  // Selects the first field, when there is one, and applies it.
  void SelectFirst();
  std::string GetFieldName() const;
  int GetFieldType() const;
  // '' for a wide-string field, else the chosen encoding's name.
  AnsiString GetEncoding() const;
  void SetEncoding(const AnsiString& name);
  virtual AnsiString GetLanguage() const;
  virtual void SetLanguage(const AnsiString& code);
  // "UTF-8", then the code pages of the scripts (every script for 0).
  void FillEncodings(std::uint32_t scripts);
  // The owned description filled from the controls.
  const TGsField& GetField();

  QComboBox* FieldCombo() const { return fieldCombo_; }
  QComboBox* EncodingCombo() const { return encodingCombo_; }
  QLabel* EncodingLabel() const { return encodingLabel_; }

 protected:
  virtual void FieldChanged();
  void SelectDefaultEncoding();

  QComboBox* fieldCombo_;
  QLabel* encodingLabel_;
  QComboBox* encodingCombo_;
  TGsField field_;
};

class TLanguageFieldFrame : public TFieldFrame {
  Q_OBJECT

 public:
  explicit TLanguageFieldFrame(QWidget* parent = nullptr);
  void Retranslate() override;

  AnsiString GetLanguage() const override;
  void SetLanguage(const AnsiString& code) override;
  void FillLanguages();
  void SetLanguageVisible(bool visible);
  QComboBox* LanguageCombo() const { return languageCombo_; }

 protected:
  void FieldChanged() override;

 private:
  QLabel* languageLabel_;
  QComboBox* languageCombo_;
};

}  // namespace gs
