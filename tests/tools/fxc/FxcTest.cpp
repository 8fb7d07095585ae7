/*
 * Runs the effect compiler at FXC_PATH as a child process with its standard error caught in a
 * file, then checks exit status, messages and output. Compile starts the process, ReadsBack
 * decodes the written binary, and the fixture gives each test a fresh source file. Status 0 means
 * success, 1 an effect or file that can't be processed, and 2 a wrong command line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3dx9/EffectBinary.h"
#include "tests/support/TestSupport.h"

namespace {

const char* kEffect =
    "float4x4 matWorldViewProj;\n"
    "vertexshader V %{ void main() { gl_Position = vec4(0.0); } %}\n"
    "pixelshader P %{ out vec4 color; void main() { color = vec4(1.0); } %}\n"
    "technique Single {\n"
    "  pass P0 { VertexShader = V; PixelShader = P; ZENABLE = FALSE; }\n"
    "}\n";

// The status is -1 when the child didn't exit by itself, for example when a signal ended it, so a
// crash can't pass for an expected failure.
struct CompilerRun {
  int status;
  std::string errors;
};

// Runs the compiler with its standard error kept in a file.
CompilerRun Compile(const std::vector<std::string>& arguments) {
  std::string errorsPath = test::TempFolder() + "/stderr.txt";
  std::vector<const char*> argv = {FXC_PATH};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    // O_TRUNC empties the file, so a run's messages never include those of the run before.
    int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errors, 2);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    // Reached when execv fails. _exit ends the child without running the exit handlers or flushing
    // the buffers it inherited from the test process.
    _exit(127);
  }
  int status = 0;
  // The child must have ended before its messages are read, or the file could still be incomplete.
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(errorsPath)};
}

bool ReadsBack(const std::string& path) {
  std::string bytes = test::ReadFile(path);
  EffectDescription effect;
  std::string errors;
  return EffectBinary::Read(bytes.data(), bytes.size(), &effect, &errors) && effect.techniques.size() == 1 &&
         effect.techniques[0].name == "Single";
}

class FxcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Spaces, quotes and $( ) would be changed by a shell, so these names work only if each
    // argument is passed on unaltered.
    source_ = test::TempFolder() + "/My \"Glow\" $(x).fx";
    output_ = test::TempFolder() + "/My \"Glow\" $(x).fxo";
    test::WriteFile(source_, kEffect);
  }
  std::string source_;
  std::string output_;
};

TEST_F(FxcTest, AcceptsEveryArgumentForm) {
  // Covers positional names, slash and dash options, the output name joined to /Fo or following
  // it, and options after the source.
  const std::vector<std::vector<std::string>> forms = {
      {source_, output_},
      {"/Tfx_2_0", "/Fo" + output_, source_},
      {"-Tfx_2_0", "-Fo", output_, source_},
      {source_, "/Fo" + output_},
  };
  for (const std::vector<std::string>& form : forms) {
    // All forms write the same file, so one left over from the previous form would hide a form
    // that writes nothing.
    unlink(output_.c_str());
    CompilerRun run = Compile(form);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.errors.empty()) << run.errors;
    EXPECT_TRUE(ReadsBack(output_)) << form[0];
  }
}

TEST_F(FxcTest, WindowsStyleNamesFindTheirFiles) {
  std::string shaders = test::TempFolder() + "/Data/Shaders";
  ASSERT_TRUE(CreateFolders(shaders));
  test::WriteFile(shaders + "/Glow.fx", kEffect);
  // Backslashes and different case, while the folder on disk is Data/Shaders. The output must land
  // in that existing folder too, where ReadsBack looks for it under its real name.
  std::string folder = test::TempFolder() + "\\data\\SHADERS\\";
  CompilerRun run = Compile({"/Tfx_2_0", "/Fo" + folder + "Glow.fxo", folder + "glow.FX"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(ReadsBack(shaders + "/Glow.fxo"));
}

TEST_F(FxcTest, WrongCommandLinesShowTheUsage) {
  // No arguments, a source without an output, a profile other than fx_2_0, /Fo without a name, and
  // one name too many.
  const std::vector<std::vector<std::string>> forms = {
      {}, {source_}, {"/Tvs_2_0", "/Fo" + output_, source_}, {"/Fo"}, {source_, output_, "third"},
  };
  for (const std::vector<std::string>& form : forms) {
    CompilerRun run = Compile(form);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("usage: fxc"), std::string::npos) << run.errors;
  }
}

TEST_F(FxcTest, AnEffectWithErrorsWritesNothingAndNamesFileAndLine) {
  test::WriteFile(source_, std::string(kEffect) + "\nfloat x = ;\n");
  CompilerRun run = Compile({source_, output_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, source_ + "(8): error: expected a number, found ';'\n");
  struct stat info;
  // stat fails when there is no file, so a result other than 0 means that no output was left
  // behind.
  EXPECT_NE(stat(output_.c_str(), &info), 0);
}

TEST_F(FxcTest, GlslThatDoesNotCompileIsRefusedWithItsLine) {
  std::string effect = kEffect;
  // 18 is the length of the replaced statement. The effect's own syntax stays valid; assigning a
  // vec3 to a vec4 is an error that just the GLSL compiler can find.
  effect.replace(effect.find("color = vec4(1.0);"), 18, "color = vec3(1.0);");
  test::WriteFile(source_, effect);
  CompilerRun run = Compile({source_, output_});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(source_ + "(3): error:"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("technique Single, pass P0"), std::string::npos) << run.errors;
  struct stat info;
  EXPECT_NE(stat(output_.c_str(), &info), 0);
}

TEST_F(FxcTest, WithoutAGlDeviceTheCheckStaysStructural) {
  // The child inherits the environment, so SDL finds no video driver there and no GL device can be
  // made. The variable is removed after the run to leave later tests unaffected.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  CompilerRun run = Compile({source_, output_});
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The compile still succeeds, but the messages must say that the shader bodies went unchecked.
  EXPECT_NE(run.errors.find("GLSL bodies are not checked"), std::string::npos) << run.errors;
  EXPECT_TRUE(ReadsBack(output_));
}

TEST_F(FxcTest, MissingInputAndUnwritableOutputFail) {
  CompilerRun missing = Compile({source_ + ".gone", output_});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("cannot read the file"), std::string::npos) << missing.errors;
  // The source is valid here, so the failure can come just from the output folder, which doesn't
  // exist.
  CompilerRun unwritable = Compile({source_, test::TempFolder() + "/no/such/folder/out.fxo"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.errors.find("cannot write the file"), std::string::npos) << unwritable.errors;
}

}  // namespace
