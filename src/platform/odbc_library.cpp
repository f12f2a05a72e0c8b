#include "platform/odbc_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/exception.h"
#include "platform/unicode.h"

namespace gs {

namespace {

using Handle = void*;
using AllocEnvFn = short (*)(Handle*);
using FreeEnvFn = short (*)(Handle);
using DataSourcesFn = short (*)(Handle, unsigned short, unsigned char*, short, short*, unsigned char*, short,
                                short*);

constexpr const char* kEntryPoints[] = {
    "SQLAllocEnv",     "SQLFreeEnv",        "SQLAllocConnect",  "SQLFreeConnect",      "SQLAllocStmt",
    "SQLFreeStmt",     "SQLGetInfo",        "SQLBindCol",       "SQLBindParameter",    "SQLConnect",
    "SQLDataSources",  "SQLDescribeCol",    "SQLDescribeParam", "SQLError",            "SQLExecDirect",
    "SQLExecute",      "SQLExtendedFetch",  "SQLFetch",         "SQLGetData",          "SQLNumParams",
    "SQLNumResultCols", "SQLPrepare",       "SQLSetConnectOption", "SQLTables",        "SQLTransact"};

std::once_flag gOnce;
void* gLibrary = nullptr;
bool gLoaded = false;
AllocEnvFn gAllocEnv = nullptr;
FreeEnvFn gFreeEnv = nullptr;
DataSourcesFn gDataSources = nullptr;

void Load() {
  for (const char* name : {"libodbc.so.2", "libodbc.so"}) {
    gLibrary = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (gLibrary) break;
  }
  if (!gLibrary) return;
  for (const char* entry : kEntryPoints)
    if (!dlsym(gLibrary, entry)) throw Exception(Utf8ToWide(std::string(entry) + " function not found"));
  gAllocEnv = reinterpret_cast<AllocEnvFn>(dlsym(gLibrary, "SQLAllocEnv"));
  gFreeEnv = reinterpret_cast<FreeEnvFn>(dlsym(gLibrary, "SQLFreeEnv"));
  gDataSources = reinterpret_cast<DataSourcesFn>(dlsym(gLibrary, "SQLDataSources"));
  gLoaded = true;
}

}  // namespace

bool LoadOdbcLibrary() {
  std::call_once(gOnce, Load);
  return gLoaded;
}

std::vector<TOdbcDataSource> ReadOdbcDataSources() {
  std::vector<TOdbcDataSource> result;
  if (!LoadOdbcLibrary()) return result;
  Handle env = nullptr;
  if (gAllocEnv(&env) != 0 || !env) return result;
  constexpr unsigned short kFirst = 2, kNext = 1;
  unsigned short direction = kFirst;
  for (;;) {
    unsigned char name[257] = {};
    unsigned char description[257] = {};
    short nameLength = 0, descriptionLength = 0;
    const short rc = gDataSources(env, direction, name, 256, &nameLength, description, 256, &descriptionLength);
    if (rc != 0) break;
    result.push_back({reinterpret_cast<char*>(name), reinterpret_cast<char*>(description)});
    direction = kNext;
  }
  gFreeEnv(env);
  return result;
}

}  // namespace gs
