// Document type definitions and external text: the entity declarations of
// an internal or external subset, and the reading of external files and
// addresses within what the document's settings allow.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/code_pages.h"
#include "foundation/string_utils.h"
#include "foundation/text_file.h"
#include "foundation/xml_document.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_parser.h"
#include "foundation/xml_strings.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/curl_library.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace gs {

using namespace xml_detail;

namespace {

// Reads a document type definition and fills the entity table from it, fetching external text from
// disk or over HTTP on the way. LoadDtd sets the base folder, gets the text through LoadExternal
// and hands it to ParseDtd, which calls LoadExternal again for each entity declared with SYSTEM or
// PUBLIC. Local files are resolved to canonical paths and read only if they lie below an allowed
// folder, compared component by component so that /data/dtd2 does not count as below /data/dtd.
// Text that could not be read leaves a mark on the table or the entity, and references that depend
// on it can then be kept instead of failing.
bool IsBelow(const std::filesystem::path& file, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  auto fi = file.begin();
  for (auto ri = root.begin(); ri != root.end(); ++ri, ++fi) {
    if (ri->empty()) continue;  // trailing separator
    if (fi == file.end() || *fi != *ri) return false;
  }
  return fi != file.end();
}

// The bytes of an HTTP GET, bounded; empty on any failure.
std::string HttpGet(const std::string& url) {
  const TCurlLibrary& http = CurlLibrary();
  CURL* curl = http.easy_init();
  if (!curl) return std::string();
  std::string body;
  bool tooLarge = false;
  struct Sink {
    std::string* body;
    bool* tooLarge;
  } sink{&body, &tooLarge};
  // The unary plus turns the lambda into a plain function pointer, which a C library can call.
  // Returning fewer bytes than were offered makes curl abort the transfer, so the limit holds
  // during the download and not just after it.
  auto write = +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (s->body->size() + n > xml_limits::kMaxExternalBytes) {
      *s->tooLarge = true;
      return 0;
    }
    s->body->append(data, n);
    return n;
  };
  http.easy_setopt(curl, CURLOPT_URL, url.c_str());
  http.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
  // With redirects off, only the address named is asked.
  http.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  http.easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  http.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Statuses of 400 and above become a failed transfer, so an error page is not parsed as
  // declarations.
  http.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  http.easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
  http.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  CURLcode rc = http.easy_perform(curl);
  http.easy_cleanup(curl);
  // A transfer that breaks off part way may have filled some of the body; that part is dropped.
  if (rc != CURLE_OK || tooLarge) return std::string();
  return body;
}

}  // namespace

void TGsXmlEntities::LoadDtd(const std::string& name) {
  if (IsHttp(name)) {
    const std::size_t slash = name.rfind('/');
    BasePath = name.substr(0, slash);
  } else {
    BasePath = PathFolderOrCurrent(name);
  }
  bool read = false;
  const WideString text = LoadExternal(name, &read);
  if (!read) DtdUnread = true;
  ParseDtd(text);
}

// An empty result can mean refused, absent or truly empty, so the flag tells them apart for the
// caller. It is cleared first and set only once content is certain to be used; for HTTP an empty
// body counts as unread.
WideString TGsXmlEntities::LoadExternal(const std::string& name, bool* read) {
  bool ignored;
  bool& got = read ? *read : ignored;
  got = false;
  if (name.empty() || ExternalAccess == eaNone) return WideString();
  if (IsHttp(name)) {
    if (ExternalAccess != eaLocalAndNetwork) return WideString();
    const std::string body = HttpGet(name);
    got = !body.empty();
    return AnsiToWideCP(body, kCpAcp);
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // Resolving links and dot-dot steps first means the folder check sees where the file really
  // lies.
  const fs::path canonical = fs::weakly_canonical(fs::path(name), ec);
  if (ec) return WideString();
  bool allowed = IsBelow(canonical, DocumentFolder.empty() ? BasePath : DocumentFolder);
  for (const auto& folder : CatalogueFolders) allowed = allowed || IsBelow(canonical, folder);
  if (!allowed) return WideString();
  // A missing .dtd is tolerated and reported as unread, as is a name that exists but is no regular
  // file; any other missing file throws.
  if (!fs::is_regular_file(canonical, ec)) {
    if (fs::exists(canonical, ec)) return WideString();
    if (SameAsciiText(canonical.extension().string(), ".dtd")) return WideString();
    throw Exception(SXmlIncludeNotFound, {name});
  }
  if (fs::file_size(canonical, ec) > xml_limits::kMaxExternalBytes)
    throw Exception(SXmlEntityTooLarge, {static_cast<long long>(xml_limits::kMaxExternalBytes)});
  got = true;
  if (TGsXmlFile::IsXmlFile(canonical.string())) {
    TGsXmlFile header;
    header.HeaderOnly = true;
    header.LoadFromFile(canonical.string());
    return header.ReadRemainingText();
  }
  std::string bytes;
  ReadFileContents(canonical.string(), bytes);
  WideString text;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    text = DecodeBytes(std::string_view(bytes).substr(3), tffUtf8, 0);
  else
    text = DecodeBytes(bytes, tffAnsi, 0);
  // Lines joined with CR LF.
  WideString joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // Two different break characters in a row are one break, two equal ones are two, and a break
      // at the very end is dropped: "a\n\nb\r\n" becomes "a\r\n\r\nb".
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c) ++i;
      if (i + 1 < text.size()) joined += u"\r\n";
    } else {
      joined.push_back(c);
    }
  }
  return joined;
}

// Works on a private copy, since the values of parameter entities are spliced into the text ahead
// of the read position and scanned like the rest.
void TGsXmlEntities::ParseDtd(const WideString& input) {
  WideString t = input;
  std::size_t p = 0;
  // Parameter entities being read: the entity and the length of the text
  // after its value, to see when its value has been left.
  std::vector<std::pair<const TGsXmlEntity*, std::size_t>> open;
  auto starts = [&](std::u16string_view s) { return t.compare(p, s.size(), s) == 0; };
  auto skipSpace = [&]() {
    while (p < t.size() && IsSpace(t[p])) ++p;
  };
  // Without a closing mark the position goes to the end, which ends the parse quietly.
  auto dropThrough = [&](std::u16string_view s) {
    std::size_t q = t.find(s, p);
    p = q == WideString::npos ? t.size() : q + s.size();
  };
  auto literal = [&]() {
    skipSpace();
    if (p >= t.size()) return WideString();
    const char16_t quote = t[p] == u'\'' ? u'\'' : u'"';
    ++p;
    std::size_t q = t.find(quote, p);
    if (q == WideString::npos) q = t.size();
    WideString lit = t.substr(p, q - p);
    p = std::min(q + 1, t.size());
    return lit;
  };
  while (p < t.size()) {
    while (!open.empty() && t.size() - p <= open.back().second) open.pop_back();
    if (starts(u"<!--")) {
      p += 4;
      dropThrough(u"-->");
    } else if (starts(u"<!ENTITY")) {
      p += 8;
      skipSpace();
      bool parameter = false;
      if (p < t.size() && t[p] == u'%') {
        parameter = true;
        ++p;
        skipSpace();
      }
      std::size_t q = p;
      while (q < t.size() && !IsSpace(t[q])) ++q;
      WideString name = t.substr(p, q - p);
      p = q;
      skipSpace();
      WideString value;
      TGsXmlEntityKind kind = ekInternal;
      bool external = false;
      WideString system;
      if (starts(u"SYSTEM")) {
        p += 6;
        system = literal();
        external = true;
      } else if (starts(u"PUBLIC")) {
        p += 6;
        literal();
        system = literal();
        external = true;
      }
      bool read = true;
      if (external) {
        std::string file = WideToUtf8(system);
        if (!IsHttp(system)) file = MakeAbsolute(file, BasePath);
        value = LoadExternal(file, &read);
        kind = ekExternal;
      } else {
        // References are expanded at declaration, so an entity's value can use only names already
        // declared, and inserting it later needs no second scan.
        value = Expand(literal(), TGsXmlEntityKinds{ekPredefined, ekInternal});
      }
      // Runs after the literals are consumed, so a ">" inside a quoted value does not end the
      // declaration.
      dropThrough(u">");
      if (parameter) {
        auto e = std::make_unique<TGsXmlEntity>();
        e->Name = std::move(name);
        e->Value = std::move(value);
        e->EntityKind = kind;
        e->Unresolved = !read;
        // Appended without a check for duplicates; FindParameter searches from the front, so the
        // first declaration of a name wins.
        ParameterEntities.push_back(std::move(e));
      } else {
        Add(std::move(name), std::move(value), kind)->Unresolved = !read;
      }
    } else if (starts(u"<!")) {
      dropThrough(u">");
    } else if (t[p] == u'%') {
      std::size_t semi = t.find(u';', p + 1);
      if (semi == WideString::npos) {
        ++p;
        continue;
      }
      WideString name = t.substr(p + 1, semi - p - 1);
      p = semi + 1;
      const TGsXmlEntity* entity = FindParameter(name);
      if (!entity || entity->Unresolved) {
        DtdUnread = true;  // declarations may stand in what was not read
        continue;
      }
      // Measured from the end because splicing changes only what lies before this point. The
      // entity stays open until no more than this many characters remain.
      const std::size_t after = t.size() - p;
      for (const auto& o : open)
        if (o.first == entity) throw Exception(SXmlEntityRecursive, {u"%" + entity->Name + u";"});
      if (static_cast<int>(open.size()) >= xml_limits::kMaxEntityDepth)
        throw Exception(SXmlEntityTooDeep, {xml_limits::kMaxEntityDepth});
      // Adds to the same running total as general entities, which bounds values that multiply
      // through nested references.
      CountExpansion(entity->Value.size());
      const WideString& v = entity->Value;
      // Where the value fits, it overwrites text already consumed and saves a rebuild. With p at
      // 21 and a value of 2 characters, it lands at 19 and 20 and reading resumes at 19.
      if (v.size() <= p) {
        std::copy(v.begin(), v.end(), t.begin() + static_cast<std::ptrdiff_t>(p - v.size()));
        p -= v.size();
      } else {
        t = v + t.substr(p);
        p = 0;
      }
      open.emplace_back(entity, after);
    } else {
      ++p;  // white space and anything else
    }
  }
}

}  // namespace gs
