# The release folder, made from the release executables (each carrying the WebView2
# loader): every executable stripped, then signed when a certificate is given, a short
# read-me in Turkish, and SHA256SUMS over all of it. Run by the yayin target:
#   cmake -DHAM=<linked executables> -DCIKTI=<release folder> -DSTRIP=<strip> [-DOSSLSIGNCODE=<osslsigncode>
#         -DIMZA_PFX=<PKCS#12> -DIMZA_PAROLA_DOSYASI=<file> -DIMZA_ZAMAN_DAMGASI=<URL>] -DSAHTE=<0|1>
#         -DSURUM=<version> -DWEBVIEW2_SURUMU=<SDK version> -DALAN_ADI=<domain> -DBENIOKU=<template> -P yayin.cmake
# The certificate's password is read by osslsigncode from its file and never passes here.
cmake_minimum_required(VERSION 3.20)

set(PROGRAMLAR ZENIRA.exe ZERAF.exe ZEGOR.exe)
file(REMOVE_RECURSE "${CIKTI}")
file(MAKE_DIRECTORY "${CIKTI}")

foreach(ad IN LISTS PROGRAMLAR)
  execute_process(COMMAND "${STRIP}" --strip-all -o "${CIKTI}/${ad}" "${HAM}/${ad}" RESULT_VARIABLE kod
                  ERROR_VARIABLE hata)
  if(kod)
    message(FATAL_ERROR "stripping ${HAM}/${ad} failed: ${hata}")
  endif()
  if(IMZA_PFX)
    set(parola)
    if(IMZA_PAROLA_DOSYASI)
      set(parola -readpass "${IMZA_PAROLA_DOSYASI}")
    endif()
    set(damga)
    if(IMZA_ZAMAN_DAMGASI)
      set(damga -ts "${IMZA_ZAMAN_DAMGASI}")
    endif()
    execute_process(COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "${IMZA_PFX}" ${parola} -h sha256 -n "ZENİRA Masaüstü"
                            -i "https://${ALAN_ADI}/" ${damga} -in "${CIKTI}/${ad}" -out "${CIKTI}/${ad}.imzali"
                    RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE hata)
    if(kod)
      message(FATAL_ERROR "signing ${ad} failed: ${hata}${cikti}")
    endif()
    file(RENAME "${CIKTI}/${ad}.imzali" "${CIKTI}/${ad}")
  endif()
endforeach()

configure_file("${BENIOKU}" "${CIKTI}/BENIOKU.txt" @ONLY NEWLINE_STYLE WIN32)
if(SAHTE)
  # Never to be mistaken for one that may go to a shop.
  file(WRITE "${CIKTI}/SAHTE-YUKLEYICI.txt"
       "UYARI: Bu klasör yalnızca testler içindir. Programların taşıdığı WebView2Loader.dll Microsoft'un değil, "
       "testlerin kendi yerine geçen kopyasıdır. Bu klasör dağıtılamaz.\r\n")
  message(WARNING "${CIKTI} carries the tests' double of WebView2Loader.dll, not Microsoft's loader: "
                  "it is a test release, never to be shipped (give ZENIRA_WEBVIEW2_SDK for a real one)")
endif()

file(GLOB adlar RELATIVE "${CIKTI}" "${CIKTI}/*")
list(SORT adlar)
set(toplamlar "")
foreach(ad IN LISTS adlar)
  file(SHA256 "${CIKTI}/${ad}" ozet)
  string(APPEND toplamlar "${ozet}  ${ad}\n")
endforeach()
file(WRITE "${CIKTI}/SHA256SUMS" "${toplamlar}")
if(IMZA_PFX)
  message(STATUS "Release folder ${CIKTI}: signed, SHA256SUMS written")
else()
  message(STATUS "Release folder ${CIKTI}: unsigned (no ZENIRA_IMZA_PFX), SHA256SUMS written")
endif()
