# embed_resource(FILE SYMBOL OUT_VAR): compiles a binary file into the program as
#   extern const unsigned char SYMBOL[]; extern const std::size_t SYMBOL_size;
function(embed_resource file symbol out_var)
  set(out "${CMAKE_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/EmbedResourceScript.cmake VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
