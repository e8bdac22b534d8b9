#include "platform/printer/cups_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace xav {
namespace {

// Stores the address of the symbol of that name in slot; false when the
// library has none.
template <typename Function>
bool Resolve(void* library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(dlsym(library, name));
  return slot != nullptr;
}

// Resolves a member of CupsFunctions by its own name, so that the symbol
// asked for and the slot it fills cannot drift apart.
#define XAV_RESOLVE(function) \
  if (!Resolve(library, #function, functions.function)) return #function

// Fills every slot; the name of the first function missing, or nullptr.
const char* ResolveAll(void* library, CupsFunctions& functions) {
  XAV_RESOLVE(cupsServer);
  XAV_RESOLVE(cupsSetServer);
  XAV_RESOLVE(ippPort);
  XAV_RESOLVE(cupsEncryption);
  XAV_RESOLVE(cupsSetPasswordCB2);
  XAV_RESOLVE(httpConnect2);
  XAV_RESOLVE(httpSetTimeout);
  XAV_RESOLVE(httpClose);
  XAV_RESOLVE(cupsLastError);
  XAV_RESOLVE(cupsLastErrorString);
  XAV_RESOLVE(cupsGetDests2);
  XAV_RESOLVE(cupsFreeDests);
  XAV_RESOLVE(cupsGetOption);
  XAV_RESOLVE(cupsGetFd);
  XAV_RESOLVE(cupsCreateJob);
  XAV_RESOLVE(cupsStartDocument);
  XAV_RESOLVE(cupsWriteRequestData);
  XAV_RESOLVE(cupsFinishDocument);
  XAV_RESOLVE(cupsCancelJob2);
  return nullptr;
}

#undef XAV_RESOLVE

}  // namespace

const CupsFunctions* LoadCupsLibrary(const std::string& name, std::string* why) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<const CupsFunctions>> loaded;
  const std::lock_guard lock(mutex);
  if (const auto found = loaded.find(name); found != loaded.end()) return found->second.get();

  // RTLD_NOW: a library whose own dependencies cannot be resolved fails
  // here, not in the middle of a job. RTLD_LOCAL keeps its symbols out of
  // the way of anything loaded later.
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    if (why) {
      const char* error = dlerror();
      *why = error ? error : name + " cannot be loaded";
    }
    return nullptr;
  }
  auto functions = std::make_unique<CupsFunctions>();
  if (const char* missing = ResolveAll(library, *functions)) {
    if (why) *why = name + " has no " + missing;
    dlclose(library);
    return nullptr;
  }
  return loaded.emplace(name, std::move(functions)).first->second.get();
}

}  // namespace xav
