# The fuzz targets (see fuzz/README.md); included when FLOORFALL_FUZZ is on.
function(floorfall_fuzz_target name library)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${library} nlohmann_json::nlohmann_json)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

floorfall_fuzz_target(fuzz_level floorfall_content)
floorfall_fuzz_target(fuzz_design floorfall_content)
floorfall_fuzz_target(fuzz_store floorfall_engine)
floorfall_fuzz_target(fuzz_record floorfall_core)
floorfall_fuzz_target(fuzz_script floorfall_app)
floorfall_fuzz_target(fuzz_settings floorfall_services)
