# The HEX file written under a temporary name and moved into place only
# when the stamp succeeded, so that a failed stamp leaves no HEX file that
# make would take as up to date.
OBJCOPY ?= objcopy

app.hex: app.elf
	$(OBJCOPY) -O ihex $< $@.unstamped
	fwstamp -m ZR4_PLUS -q $@.unstamped || { rm -f $@.unstamped; exit 1; }
	mv $@.unstamped $@
