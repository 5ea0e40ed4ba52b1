# cmake -DFROM=DIR -DTO=DIR -P CopySources.cmake: DIR's Python sources and
# stubs (no compiled files) into TO/ (DIR's own contents when it ends in /),
# times kept.
file(COPY "${FROM}" DESTINATION "${TO}" FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi")
