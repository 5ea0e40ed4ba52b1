# cmake -DFROM=DIR -DTO=DIR -P CopySources.cmake: DIR's Python sources (no
# compiled files) into TO/, times kept.
file(COPY "${FROM}" DESTINATION "${TO}" FILES_MATCHING PATTERN "*.py")
