# SPDX-License-Identifier: MIT
# One interface target carries the language level and the flags every target shares.
add_library(tessimo_build_options INTERFACE)
target_compile_features(tessimo_build_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Results must be bit-exact: no fused multiply-add, never fast-math.
  target_compile_options(tessimo_build_options INTERFACE -Wall -Wextra -Wpedantic -Woverloaded-virtual
                                                         -Wold-style-cast -Wnon-virtual-dtor
                                                         -ffp-contract=off)
  if(TESSIMO_WERROR)
    target_compile_options(tessimo_build_options INTERFACE -Werror)
  endif()
  if(TESSIMO_FUZZ)
    # Every library is instrumented for coverage; the fuzz targets add the fuzzer's main.
    target_compile_options(tessimo_build_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                           -fno-sanitize-recover=all -g)
    target_link_options(tessimo_build_options INTERFACE -fsanitize=address,undefined)
  endif()
  if(TESSIMO_SANITIZE_THREAD)
    target_compile_options(tessimo_build_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(tessimo_build_options INTERFACE -fsanitize=thread)
  endif()
  if(TESSIMO_SANITIZE)
    target_compile_options(tessimo_build_options INTERFACE -fsanitize=address,undefined
                                                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tessimo_build_options INTERFACE -fsanitize=address,undefined)
  endif()
elseif(MSVC)
  target_compile_options(tessimo_build_options INTERFACE /W4 /utf-8 /fp:precise)
  if(TESSIMO_WERROR)
    target_compile_options(tessimo_build_options INTERFACE /WX)
  endif()
endif()

# Qt code says which encoding every text is in: no silent conversion between char*, QByteArray,
# QUrl and QString; signals connect only to slots that take their values without narrowing;
# string concatenation builds its result once.
add_library(tessimo_qt_options INTERFACE)
target_compile_definitions(tessimo_qt_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                        QT_NO_CAST_FROM_BYTEARRAY
                                                        QT_NO_URL_CAST_FROM_STRING
                                                        QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
                                                        QT_USE_QSTRINGBUILDER)
