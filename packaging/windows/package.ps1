# Builds Brevanta with the MSVC preset and lays out a folder ready to zip:
#   dist\Brevanta\brevanta.exe, brevanta-cli.exe, regions.json, driver\, browser\, Qt plugins.
# Needs: Visual Studio 2022 (Developer PowerShell), CMake >= 3.25, Ninja, vcpkg (VCPKG_ROOT).
# Optional: -ChromeDriver path\to\chromedriver.exe and -ChromeDir path\to\chrome-win64 to
# bundle a matching driver and portable Chrome.
param(
    [string]$OutDir = "dist\Brevanta",
    [string]$ChromeDriver = "",
    [string]$ChromeDir = ""
)
$ErrorActionPreference = "Stop"
Set-Location (Join-Path $PSScriptRoot "..\..")

if (-not $env:VCPKG_ROOT) { throw "VCPKG_ROOT is not set" }

cmake --preset windows-msvc
if ($LASTEXITCODE -ne 0) { throw "configure failed" }
cmake --build --preset windows-msvc
if ($LASTEXITCODE -ne 0) { throw "build failed" }

if (Test-Path $OutDir) { Remove-Item -Recurse -Force $OutDir }
cmake --install build\windows-msvc --prefix $OutDir
if ($LASTEXITCODE -ne 0) { throw "install failed" }

# Qt runtime, platform and image-format plugins (JPEG is needed for progressive pictures).
$windeployqt = Get-ChildItem -Recurse -Filter windeployqt.exe "build\windows-msvc\vcpkg_installed" | Select-Object -First 1
if (-not $windeployqt) { throw "windeployqt.exe not found under vcpkg_installed" }
& $windeployqt.FullName --release --no-translations --no-opengl-sw (Join-Path $OutDir "brevanta.exe")
& $windeployqt.FullName --release --no-translations (Join-Path $OutDir "brevanta-cli.exe")

# Qt's own Korean (standard buttons, file dialogs); the program looks in translations\ first.
$qtKo = Get-ChildItem -Recurse -Filter qtbase_ko.qm "build\windows-msvc\vcpkg_installed" | Select-Object -First 1
if (-not $qtKo) { throw "qtbase_ko.qm not found under vcpkg_installed (qttranslations)" }
New-Item -ItemType Directory -Force (Join-Path $OutDir "translations") | Out-Null
Copy-Item $qtKo.FullName (Join-Path $OutDir "translations\qtbase_ko.qm")

New-Item -ItemType Directory -Force (Join-Path $OutDir "driver") | Out-Null
New-Item -ItemType Directory -Force (Join-Path $OutDir "browser") | Out-Null
if ($ChromeDriver) { Copy-Item $ChromeDriver (Join-Path $OutDir "driver\chromedriver.exe") }
if ($ChromeDir) { Copy-Item -Recurse $ChromeDir (Join-Path $OutDir "browser\chrome-win64") }

Write-Host "Packaged into $OutDir"
