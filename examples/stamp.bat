@echo off
rem Stamps the application image; any failure stops the build.
rem fwstamp fails with -1: "if errorlevel 1" (1 or more) would miss it.
fwstamp.exe -m ZR4_PLUS app.hex
if %errorlevel% neq 0 (
  echo Stamping app.hex failed: status %errorlevel%
  exit /b 1
)
echo app.hex stamped
