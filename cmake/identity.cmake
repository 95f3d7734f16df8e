# SPDX-License-Identifier: GPL-3.0-or-later
# Who made the program and where it lives, defined here only. The credits and
# welcome windows, the desktop entry, the AppStream metadata, the manual
# pages, the copyright file and the packages all take these values from here.
# They are placeholders on a reserved example domain: the real makers change
# this file, and nothing else. The release date and the copyright year come
# from the newest release (packaging/releases.json, cmake/releases.cmake).

# The program's name as the Start menu, the installer, the version
# information and Windows' list of installed programs show it.
set(DOSOLOGIA_DISPLAY_NAME "Δοσολογία φαρμάκων για παιδιά")

set(DOSOLOGIA_SCHOOL "1ο Γυμνάσιο Παραδείγματος")
set(DOSOLOGIA_CLASS "Τμήμα Β2")
set(DOSOLOGIA_MAKERS "${DOSOLOGIA_CLASS}, ${DOSOLOGIA_SCHOOL}")
# The six student authors, surname then first name, separated by blanks.
set(DOSOLOGIA_STUDENTS "Άλφα Άννα Βήτα Βασίλης Γάμμα Γεωργία Δέλτα Δημήτρης Έψιλον Ελένη Ζήτα Ζαχαρίας")
set(DOSOLOGIA_TEACHER "Ήτα Ηλέκτρα")
# The paediatrician the makers consulted, named in the calculator's caution.
set(DOSOLOGIA_PAEDIATRICIAN "Θήτα Θεοδώρα")

# The school's site: its root stands on the credits button, and the button
# opens this page. It is also the package's home page.
set(DOSOLOGIA_WEB_HOST "school.example.org")
set(DOSOLOGIA_HOMEPAGE "http://${DOSOLOGIA_WEB_HOST}/vodovuv/joomla15/")
set(DOSOLOGIA_MAINTAINER "Tmima B2 <dosologia@${DOSOLOGIA_WEB_HOST}>")

# The reverse-DNS id names the desktop entry, the AppStream component and
# the icon: the site's host reversed, then the program's name.
string(REPLACE "." ";" host_labels "${DOSOLOGIA_WEB_HOST}")
list(REVERSE host_labels)
list(JOIN host_labels "." reversed_host)
set(DOSOLOGIA_APP_ID "${reversed_host}.dosologia")
unset(host_labels)
unset(reversed_host)
