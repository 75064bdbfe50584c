#include "platform.h"

#include <cerrno>
#include <initializer_list>

#include "gtest/gtest.h"

#ifdef _WIN32
#include <windows.h>
#endif

// A refusal of the open for writing is told as "Cannot open out file"; a
// file gone or replaced meanwhile is a changed file ("Cannot write out file").
TEST(Platform, RefusalsForPermissionAreToldApartFromAChangedFile) {
#ifdef _WIN32
  // An ACL, the read-only attribute and another process's sharing all refuse.
  using Errors = std::initializer_list<unsigned long>;
  for (unsigned long refused : Errors{ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT, ERROR_SHARING_VIOLATION})
    EXPECT_TRUE(refusedForPermission(refused)) << refused;
  for (unsigned long gone : Errors{ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND})
    EXPECT_FALSE(refusedForPermission(gone)) << gone;
#else
  for (int refused : {EACCES, EPERM, EROFS, ETXTBSY})
    EXPECT_TRUE(refusedForPermission(static_cast<unsigned long>(refused))) << refused;
  for (int gone : {ENOENT, ENOTDIR})
    EXPECT_FALSE(refusedForPermission(static_cast<unsigned long>(gone))) << gone;
#endif
}
