# Copies the TTF fonts the game draws with from the distribution's packages.
file(MAKE_DIRECTORY ${OUT})
set(fonts
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
foreach(f ${fonts})
  if(EXISTS ${f})
    file(COPY ${f} DESTINATION ${OUT})
  else()
    message(WARNING "font missing: ${f}")
  endif()
endforeach()
foreach(l /usr/share/doc/fonts-dejavu-core/copyright /usr/share/doc/fonts-wqy-microhei/copyright)
  if(EXISTS ${l})
    get_filename_component(pkg ${l} DIRECTORY)
    get_filename_component(pkg ${pkg} NAME)
    configure_file(${l} ${OUT}/${pkg}.copyright COPYONLY)
  endif()
endforeach()
