// The registered target kinds that localize Windows binaries purely through
// their resources: the resource binary target (32-bit Windows and Windows
// CE binaries) and the Visual Basic 6 binary target, both with a platform
// choice.
#pragma once

#include <string>
#include <vector>

#include "targets/windows/resources/binary_target.h"

namespace gs {

enum TBinaryPlatform : std::uint8_t { bp32 = 0, bpCe = 1 };

class TPlatformBinaryTarget : public TWindowsBinaryTarget {
 public:
  // "platform", after the binary target's fields.
  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool HasSameSettings(const TNode& other) const override;
  std::uint16_t GetFileCategories() const override { return platform_ == bpCe ? 1u << 3 : 1u << 2; }

  TBinaryPlatform GetPlatform() const { return platform_; }
  void SetPlatform(TBinaryPlatform platform);
  // Per-processor files of the target dialog; neither stored nor used by
  // scanning or building.
  std::vector<std::string> CpuFiles;

  static const char* PlatformName(TBinaryPlatform platform);
  // Ignoring case; an unknown name is 32-bit Windows.
  static TBinaryPlatform PlatformFromName(const WideString& name);

 private:
  TBinaryPlatform platform_ = bp32;
};

class TWindowsResourceBinaryTarget : public TPlatformBinaryTarget {
  GS_OBJECT(TWindowsResourceBinaryTarget)
 public:
  TWindowsResourceBinaryTarget();
  explicit TWindowsResourceBinaryTarget(TBinaryPlatform platform);

  WideString GetKindName() const override;
  // A copy of the font list of the Windows options.
  std::unique_ptr<TChangeFonts> CreateFontChanges() const override;
  bool IsMessageString(const WideString& native) const override;
  void GetFormatItems(const WideString& text, TGsFormatItems& items) const override;
  // Answers in the second pass only, after the specific binary kinds.
  std::string LocateFile(const std::string& folder, const std::string& fileName, int pass) override;
};

class TVisualBasicBinaryTarget : public TPlatformBinaryTarget {
  GS_OBJECT(TVisualBasicBinaryTarget)
 public:
  WideString GetKindName() const override;
  bool IsMessageString(const WideString&) const override { return false; }
  // Answers in the first pass, for Visual Basic 6 programs only.
  std::string LocateFile(const std::string& folder, const std::string& fileName, int pass) override;
};

// Enters the two target kinds and every node and folder class of the
// Windows binaries in the registries, once however often it is called. The
// program and the tests call it at start-up; it is the classes' only route in.
void RegisterWindowsBinaryClasses();

}  // namespace gs
