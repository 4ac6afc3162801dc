# Generates the default content set into <build>/run at build time:
# Config.xml, the main pack "Zemriku.pak" and the English pack "English.pak".
set(CONTENT_STAGE ${CMAKE_BINARY_DIR}/content-stage)
set(CONTENT_RUN ${CMAKE_BINARY_DIR}/run)
file(GLOB_RECURSE CONTENT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/*.txt ${CMAKE_CURRENT_SOURCE_DIR}/*.xml ${CMAKE_CURRENT_SOURCE_DIR}/*.in)

add_custom_command(
  OUTPUT ${CONTENT_STAGE}/main.tsv ${CONTENT_STAGE}/locale-en.tsv ${CONTENT_RUN}/Config.xml
  COMMAND contentgen --content ${CMAKE_CURRENT_SOURCE_DIR} --stage ${CONTENT_STAGE}
          --config ${CONTENT_RUN}/Config.xml
  DEPENDS contentgen ${CONTENT_SOURCES}
  COMMENT "Generating the sample content"
  VERBATIM)
set(CONTENT_OUTPUTS ${CONTENT_STAGE}/main.tsv ${CONTENT_STAGE}/locale-en.tsv ${CONTENT_RUN}/Config.xml)

# The packs are written by the pack tool from the generator's lists.
if(TARGET zempack)
  foreach(pack main:Zemriku locale-en:English)
    string(REPLACE ":" ";" pair ${pack})
    list(GET pair 0 list_name)
    list(GET pair 1 pack_name)
    add_custom_command(
      OUTPUT ${CONTENT_RUN}/${pack_name}.pak
      COMMAND zempack create ${CONTENT_RUN}/${pack_name}.pak ${CONTENT_STAGE}/${list_name}.tsv
      DEPENDS zempack ${CONTENT_STAGE}/${list_name}.tsv
      COMMENT "Packing ${pack_name}.pak"
      VERBATIM)
    list(APPEND CONTENT_OUTPUTS ${CONTENT_RUN}/${pack_name}.pak)
  endforeach()
endif()

add_custom_target(content ALL DEPENDS ${CONTENT_OUTPUTS})
