/*
 * Tests how serial ports are listed from a sysfs-style tty class folder and how extra ports named
 * in an environment variable are added. The fixture builds a folder per test, named after the
 * process id. It holds one subfolder per tty with an optional device folder and type file, and is
 * removed with the variable afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "serial_port_list.h"

namespace quarlon::scale {
namespace {

namespace fs = std::filesystem;

/** A sysfs tty class folder in miniature. */
class TtyClassFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tty-class-" + std::to_string(::getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    ::unsetenv(EXTRA_SERIAL_PORTS_VARIABLE);
  }

  // hasDevice adds the device subfolder; portType, when given, is written to a type file.
  void addTty(const std::string& name, bool hasDevice, const char* portType = nullptr) {
    fs::create_directories(root_ / name);
    if (hasDevice) fs::create_directories(root_ / name / "device");
    if (portType != nullptr) std::ofstream(root_ / name / "type") << portType << '\n';
  }

  fs::path root_;
};

// Ttys without a device folder and a ttyS whose type is 0 are left out; the rest come back as /dev
// paths in name order.
TEST_F(TtyClassFolder, ListsPresentSerialDevicesSortedAndSkipsTheRest) {
  addTty("ttyUSB0", true);
  addTty("ttyS0", true, "4");
  addTty("ttyS1", true, "0");  // configured but no UART behind it
  addTty("ttyACM0", true);
  addTty("tty1", false);  // virtual console
  addTty("ptmx", false);
  EXPECT_EQ(serialPortsIn(root_), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}));
}

TEST_F(TtyClassFolder, AMissingFolderIsAnError) {
  const auto ports = serialPortsIn(root_ / "absent");
  ASSERT_FALSE(ports);
  EXPECT_NE(ports.error().find("Serielle Schnittstellen"), std::string::npos) << ports.error();
}

TEST_F(TtyClassFolder, ExtraPortsFromTheEnvironmentFollowTheMachinesOwnOnce) {
  const auto own = listSerialPorts();
  ASSERT_TRUE(own) << own.error();
  ::setenv(EXTRA_SERIAL_PORTS_VARIABLE, "/dev/pts/7::/tmp/scale:/dev/pts/7", 1);
  auto ports = *own;
  ports.push_back("/dev/pts/7");
  ports.push_back("/tmp/scale");
  EXPECT_EQ(listSerialPorts(), ports);
}

}  // namespace
}  // namespace quarlon::scale
