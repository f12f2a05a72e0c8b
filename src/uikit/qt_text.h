// Text between our strings and Qt's: WideString and QString are both UTF-16,
// file names are UTF-8. Captions with a hotkey marker ('&') also give the
// name screen readers announce.
#pragma once

#include <QString>

#include <string>

#include "platform/resource_string.h"
#include "platform/text_types.h"

class QAbstractButton;
class QGroupBox;
class QLabel;
class QWidget;

namespace gs {

inline QString ToQString(const WideString& text) { return QString::fromStdU16String(text); }
inline QString ToQString(const ResourceString& text) { return QString::fromStdU16String(LoadResString(text)); }
inline QString Utf8ToQString(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline WideString FromQString(const QString& text) { return text.toStdU16String(); }
inline std::string QStringToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// The caption as it is shown: '&' before a letter marks the hotkey and is not
// shown; "&&" shows one '&'.
QString WithoutHotkey(const QString& caption);

// Sets a caption and the accessible name that goes with it (the caption
// without its hotkey marker and surrounding blanks).
void SetCaption(QAbstractButton* button, const QString& caption);
void SetCaption(QLabel* label, const QString& caption);
void SetCaption(QGroupBox* group, const QString& caption);
void SetAccessibleName(QWidget* widget, const QString& caption);

// A label that breaks its text into lines, named for tests and settings.
QLabel* WrappedLabel(QWidget* parent, const char* name);

}  // namespace gs
