// A toolchain stand-in for the Windows client builds, copied as
// xyz-elf-gcc.exe and xyz-elf-ar.exe (its own name says which). Its
// outputs are text, so that a test reads what every step received:
//
//   xyz-elf-gcc -c SRC -o OBJ ARGS...  OBJ: "object SRC", then each argument
//                                      in brackets; a SRC that names
//                                      undeclared_name fails as a compiler does
//   xyz-elf-gcc INPUT... -o OUT        OUT: "linked by xyz-elf-gcc", then
//                                      each input's lines
//   xyz-elf-ar rcs LIB OBJ...          LIB: "archive LIB", then each
//                                      object's lines
//
// An argument starting with "@" is an error: the wrapper flattens those.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "utf8-win32.h"

namespace {

// Reads a whole file, or fails the tool with a compiler's kind of message.
bool readFile(const std::wstring& name, std::string& text) {
  FILE* f = _wfopen(name.c_str(), L"rb");
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return true;
}

bool writeFile(const std::wstring& name, const std::string& text) {
  FILE* f = _wfopen(name.c_str(), L"wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

int fail(const char* what, const std::wstring& name) {
  std::fprintf(stderr, "%s: %s\n", utf8(name.c_str()).c_str(), what);
  return 1;
}

int compile(const std::vector<std::wstring>& args, const std::wstring& source,
            const std::wstring& output) {
  std::string text;
  if (!readFile(source, text)) return fail("No such file or directory", source);
  // The one error this compiler knows, told the way compilers tell it.
  const size_t at = text.find("undeclared_name");
  if (at != std::string::npos) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i, ++column)
      if (text[i] == '\n') ++line, column = 0;
    std::fprintf(stderr, "%s:%zu:%zu: error: 'undeclared_name' undeclared\n",
                 utf8(source.c_str()).c_str(), line, column);
    return 1;
  }
  std::string object = "object " + utf8(source.c_str()) + "\n";
  for (const std::wstring& arg : args) object += "[" + utf8(arg.c_str()) + "]\n";
  return writeFile(output, object) ? 0 : fail("cannot write", output);
}

// The inputs' lines after a first line of its own.
int combine(std::string head, const std::vector<std::wstring>& inputs,
            const std::wstring& output) {
  for (const std::wstring& input : inputs)
    if (!readFile(input, head)) return fail("No such file or directory", input);
  return writeFile(output, head) ? 0 : fail("cannot write", output);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  for (const std::wstring& arg : args)
    if (arg.starts_with(L"@")) return fail("a response file reached the tool", arg);

  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring self(path);
  self = self.substr(self.find_last_of(L"\\/") + 1);
  if (self.ends_with(L".exe")) self.resize(self.size() - 4);

  if (self.ends_with(L"-ar")) {
    if (args.size() < 2) return fail("usage: rcs LIB OBJ...", self);
    return combine("archive " + utf8(args[1].c_str()) + "\n", {args.begin() + 2, args.end()},
                   args[1]);
  }
  std::wstring output, source;
  bool compileOnly = false;
  std::vector<std::wstring> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == L"-o" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == L"-c") {
      compileOnly = true;
    } else if (!args[i].starts_with(L"-")) {
      inputs.push_back(args[i]);
    }
  }
  if (output.empty()) return fail("no output named (-o)", self);
  if (compileOnly) {
    if (inputs.size() != 1) return fail("-c takes one source", self);
    return compile(args, inputs[0], output);
  }
  return combine("linked by " + utf8(self.c_str()) + "\n", inputs, output);
}
