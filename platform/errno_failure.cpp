/*
 * Folds errno values into a smaller set of failure numbers; the strerror text thrown beside the
 * number still tells apart codes that share one.
 */
#include "platform/errno_failure.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "failure/failure.h"

namespace xav {

int FailureNumberFromErrno(int error_code) {
  namespace n = failure_number;
  switch (error_code) {
    case ENOENT: return n::kFileNotFound;
    // A used-up quota or a file-size limit counts as a full disk: EDQUOT gives kDiskFull just as
    // ENOSPC does.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return n::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return n::kPermissionDenied;
    case ENOTDIR:
    case ELOOP: return n::kPathNotFound;
    case EMFILE:
    case ENFILE: return n::kTooManyFiles;
    case EIO: return n::kDeviceIoError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return n::kBadFileName;
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case EBUSY: return n::kPathFileAccessError;
    case EBADF: return n::kBadFileNameOrNumber;
    case ENOMEM: return n::kOutOfMemory;
    case ENXIO:
    case ENODEV:
    case EAGAIN: return n::kDiskNotReady;
    // A code not listed above, 0 included, becomes a device error, so the caller gets a number for
    // any input.
    default: return n::kDeviceIoError;
  }
}

void ThrowErrnoFailure(int error_code, std::string_view action, std::string_view name) {
  throw Failure(FailureNumberFromErrno(error_code), std::strerror(error_code),
                {std::string(action), std::string(name)});
}

}  // namespace xav
