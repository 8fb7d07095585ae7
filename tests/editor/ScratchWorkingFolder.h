// A scratch working folder W for export tests, made inside the test's own
// folder (its parent P lies inside it too, so both can be listed): a fake
// prepared saver, a scene, the files a scene loads with fake manager lists
// that name them, and SaverData/ with an export INI and its fixed assets.
// The test runs with W as its working folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/LoadedFiles.h"

namespace test {

class ScratchWorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below W (folders made), "/" separated.
  void Put(const std::string& relative, const std::string& bytes) const;
  // Writes SaverData/Test.ini: the [EXPORT] lines given, then the fixed assets.
  void WriteIni(const std::string& exportLines) const;
  std::string IniPath() const { return working_ + "/SaverData/Test.ini"; }
  // Every entry below the folder, links not followed: path -> type, and for
  // all but folders size and time.
  static std::map<std::string, std::string> Listing(const std::string& folder);
  // The listing of P (which holds W), without `inside` and what lies in it.
  std::map<std::string, std::string> ListingOutside(const std::string& inside) const;
  // The log lines written while the test ran; the log is closed then.
  std::string LogText() const;

  std::string parent_;
  std::string working_;
  std::string previous_;
  LoadedFiles files_;
};

}  // namespace test
