# Read by CPack for each generator: the Debian package installs below /usr,
# the .tar.gz and the zip hold the tree as it is.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
