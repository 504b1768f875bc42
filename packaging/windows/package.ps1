# Builds Brevanta with the MSVC preset and lays out a folder ready to zip:
#   dist\Brevanta\brevanta.exe, brevanta-cli.exe, regions.json, driver\, browser\, Qt plugins.
# Needs: Visual Studio 2022 (Developer PowerShell), CMake >= 3.25, Ninja, vcpkg (VCPKG_ROOT).
# Optional: -ChromeDriver path\to\chromedriver.exe and -ChromeDir path\to\chrome-win64 to
# bundle a matching driver and portable Chrome; -QtTranslation path\to\qtbase_ko.qm when
# vcpkg has none.
param(
    [string]$OutDir = "dist\Brevanta",
    [string]$ChromeDriver = "",
    [string]$ChromeDir = "",
    [string]$QtTranslation = ""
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

# Qt's own Korean texts (standard buttons, file dialogs): the window loads
# translations\qtbase_ko.qm beside the program.
$qm = Get-ChildItem -Recurse -Filter qtbase_ko.qm "build\windows-msvc\vcpkg_installed" -ErrorAction SilentlyContinue | Select-Object -First 1
if ($QtTranslation) { $qm = Get-Item $QtTranslation }
if ($qm) {
    New-Item -ItemType Directory -Force (Join-Path $OutDir "translations") | Out-Null
    Copy-Item $qm.FullName (Join-Path $OutDir "translations\qtbase_ko.qm")
} else {
    Write-Warning "qtbase_ko.qm not found (vcpkg port qttranslations, or -QtTranslation path): Qt's buttons stay in English"
}

New-Item -ItemType Directory -Force (Join-Path $OutDir "driver") | Out-Null
New-Item -ItemType Directory -Force (Join-Path $OutDir "browser") | Out-Null
if ($ChromeDriver) { Copy-Item $ChromeDriver (Join-Path $OutDir "driver\chromedriver.exe") }
if ($ChromeDir) { Copy-Item -Recurse $ChromeDir (Join-Path $OutDir "browser\chrome-win64") }

Write-Host "Packaged into $OutDir"
