# What lirenno-cli brings beside itself on Linux: its manual page, made with
# scdoc from docs/lirenno-cli.1.scd; the completions of bash, zsh and fish;
# and the copyright and changelog files that Debian wants. The manual page
# and the changelog are gzipped with -9n, as Debian wants them: no name or
# time inside.
find_program(LIRENNO_SCDOC scdoc REQUIRED)

# The manual page's date is that of the changelog's newest entry, so that
# the same sources make the same page.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _released REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" _released "${_released}")
execute_process(COMMAND date -u -d "${_released}" +%s OUTPUT_VARIABLE _released_epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(_made ${CMAKE_BINARY_DIR}/unix-files)
add_custom_command(OUTPUT ${_made}/lirenno-cli.1.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${_made}
                   COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${_released_epoch}
                           sh -c "exec \"$0\" <\"$1\" >\"$2\"" ${LIRENNO_SCDOC}
                           ${PROJECT_SOURCE_DIR}/docs/lirenno-cli.1.scd ${_made}/lirenno-cli.1
                   COMMAND gzip -9nf ${_made}/lirenno-cli.1
                   DEPENDS ${PROJECT_SOURCE_DIR}/docs/lirenno-cli.1.scd ${PROJECT_SOURCE_DIR}/packaging/changelog
                   COMMENT "Making the manual page lirenno-cli(1)"
                   VERBATIM)
add_custom_command(OUTPUT ${_made}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${_made}/changelog
                   COMMAND gzip -9nf ${_made}/changelog
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
                   VERBATIM)
add_custom_target(lirenno-cli-files ALL DEPENDS ${_made}/lirenno-cli.1.gz ${_made}/changelog.gz)

install(FILES ${_made}/lirenno-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/completions/lirenno-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lirenno-cli)
install(FILES ${PROJECT_SOURCE_DIR}/completions/_lirenno-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/completions/lirenno-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
# A native package: its changelog is changelog.gz, not changelog.Debian.gz.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_made}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lirenno-cli)
