<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
        <message id="b_add">
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message id="b_allow">
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message id="b_cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="b_choose_folder">
        <source>Choose folder…</source>
        <translation>Ordner wählen…</translation>
    </message>
    <message id="b_connect">
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message id="b_copy">
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message id="b_copy_image">
        <source>Copy Image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message id="b_copy_password">
        <source>Copy password</source>
        <translation>Passwort kopieren</translation>
    </message>
    <message id="b_customize">
        <source>Customize</source>
        <translation>Anpassen</translation>
    </message>
    <message id="b_delete">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="b_done">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="b_dont_allow">
        <source>Don't Allow</source>
        <translation>Nicht erlauben</translation>
    </message>
    <message id="b_generate">
        <source>Generate</source>
        <translation>Erstellen</translation>
    </message>
    <message id="b_hide">
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message id="b_not_now">
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message id="b_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="b_open">
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message id="b_open_in_maps">
        <source>Open in maps</source>
        <translation>In Karten öffnen</translation>
    </message>
    <message id="b_parent_folder">
        <source>Up one folder</source>
        <translation>Einen Ordner höher</translation>
    </message>
    <message id="b_pick_contact">
        <source>Pick contact</source>
        <translation>Kontakt wählen</translation>
    </message>
    <message id="b_rate">
        <source>Rate</source>
        <translation>Bewerten</translation>
    </message>
    <message id="b_reset">
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message id="b_save">
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message id="b_save_contact">
        <source>Save contact</source>
        <translation>Kontakt sichern</translation>
    </message>
    <message id="b_save_location">
        <source>Save location</source>
        <translation>Ort sichern</translation>
    </message>
    <message id="b_save_png">
        <source>Save as PNG…</source>
        <translation>Als PNG sichern …</translation>
    </message>
    <message id="b_save_svg">
        <source>Save as SVG</source>
        <translation>Als SVG sichern</translation>
    </message>
    <message id="b_scan">
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message id="b_scan_open_image">
        <source>Open file…</source>
        <translation>Datei öffnen …</translation>
    </message>
    <message id="b_scan_paste">
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message id="b_scan_switch_camera">
        <source>Switch camera</source>
        <translation>Kamera wechseln</translation>
    </message>
    <message id="b_scan_screen">
        <source>Scan from screen</source>
        <translation>Bildschirm scannen</translation>
    </message>
    <message id="b_show">
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message id="b_show_code">
        <source>Show code</source>
        <translation>Code zeigen</translation>
    </message>
    <message id="b_use_folder">
        <source>Use this folder</source>
        <translation>Diesen Ordner verwenden</translation>
    </message>
    <message id="b_zoom_in">
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message id="b_zoom_out">
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message id="msg_allow_camera">
        <source>Glimmet uses the camera to scan codes. The pictures stay on this device.</source>
        <translation>Glimmet verwendet die Kamera, um Codes zu scannen. Die Bilder bleiben auf diesem Gerät.</translation>
    </message>
    <message id="msg_allow_contacts">
        <source>Glimmet saves contact cards you scan into %1 and lets you pick a contact to make a code of it.</source>
        <translation>Glimmet sichert gescannte Kontaktkarten in %1 und lässt dich einen Kontakt wählen, um einen Code daraus zu machen.</translation>
    </message>
    <message id="msg_allow_location">
        <source>Glimmet saves the place where you scan a code, to show it on the map.</source>
        <translation>Glimmet sichert den Ort, an dem du einen Code scannst, um ihn auf der Karte zu zeigen.</translation>
    </message>
    <message id="msg_bad_color">
        <source>Not a color: write # and 6 or 8 hexadecimal digits, for example #1C4E80.</source>
        <translation>Keine Farbe: # und 6 oder 8 Hexadezimalziffern eingeben, zum Beispiel #1C4E80.</translation>
    </message>
    <message id="msg_cannot_open_link">
        <source>No program here opens this address: %1</source>
        <translation>Kein Programm hier öffnet diese Adresse: %1</translation>
    </message>
    <message id="msg_code39_characters">
        <source>Code 39 holds 0-9, A-Z, space and - . $ / + % only, and the text has '%1'</source>
        <translation>Code 39 enthält nur 0-9, A-Z, Leerzeichen und - . $ / + %, und der Text hat „%1“</translation>
    </message>
    <message id="msg_contact_message">
        <source>Saved from a code with Glimmet</source>
        <translation>Mit Glimmet aus einem Code übernommen</translation>
    </message>
    <message id="msg_contacts_folder">
        <source>The folder of vCard files Glimmet keeps contacts in when it does not use the desktop&apos;s address book. Leave it empty for the standard folder.</source>
        <translation>Der Ordner mit vCard-Dateien, in dem Glimmet Kontakte ablegt, wenn es nicht das Adressbuch des Desktops verwendet. Leer lassen für den Standardordner.</translation>
    </message>
    <message id="msg_contacts_store_footer">
        <source>New contacts go into this address book. To use another folder (a vdirsyncer collection, for example), set com.veltrop.glimmet.contacts.folder in %1.</source>
        <translation>Neue Kontakte kommen in dieses Adressbuch. Für einen anderen Ordner (etwa eine vdirsyncer-Sammlung) setze com.veltrop.glimmet.contacts.folder in %1.</translation>
    </message>
    <message id="msg_delete_code">
        <source>Do you want to delete this code?</source>
        <translation>Möchtest du diesen Code löschen?</translation>
    </message>
    <message id="msg_geocoder_endpoint">
        <source>The address of the reverse geocoding service (Nominatim) that turns a place into a postal address.</source>
        <translation>Die Adresse des Dienstes (Nominatim), der einen Ort in eine Postanschrift übersetzt.</translation>
    </message>
    <message id="msg_hard_to_scan">
        <source>Hard to scan: many scanners cannot read these colors. A dark foreground on a light background with strong contrast reads best.</source>
        <translation>Schwer zu scannen: Viele Scanner können diese Farben nicht lesen. Ein dunkler Vordergrund auf hellem Hintergrund mit starkem Kontrast liest sich am besten.</translation>
    </message>
    <message id="msg_invalid_address">
        <source>This is not a web address (it must begin with https:// or http://). Nothing was changed.</source>
        <translation>Das ist keine Webadresse (sie muss mit https:// oder http:// beginnen). Nichts wurde geändert.</translation>
    </message>
    <message id="msg_invalid_contact">
        <source>This contact card cannot be read.</source>
        <translation>Diese Kontaktkarte kann nicht gelesen werden.</translation>
    </message>
    <message id="msg_invalid_folder">
        <source>The folder must be a full path beginning with /, or empty. Nothing was changed.</source>
        <translation>Der Ordner muss ein vollständiger Pfad sein, der mit / beginnt, oder leer. Nichts wurde geändert.</translation>
    </message>
    <message id="msg_invalid_tile_server">
        <source>The tile server must be a web address holding {z}, {x} and {y}. Nothing was changed.</source>
        <translation>Der Kachelserver muss eine Webadresse mit {z}, {x} und {y} sein. Nichts wurde geändert.</translation>
    </message>
    <message id="msg_map_tile_server">
        <source>The address of the map tile server, with {z}, {x} and {y} where the tile&apos;s zoom and position go.</source>
        <translation>Die Adresse des Kartenkachel-Servers, mit {z}, {x} und {y} an den Stellen von Zoomstufe und Position der Kachel.</translation>
    </message>
    <message id="msg_nothing_found">
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message id="msg_permissions_footer">
        <source>Glimmet asks once before it first uses each of these. Switch one off to stop Glimmet using it; switch it on to allow it again.</source>
        <translation>Glimmet fragt einmal, bevor es eines davon zum ersten Mal verwendet. Schalte eines aus, damit Glimmet es nicht mehr verwendet; schalte es ein, um es wieder zu erlauben.</translation>
    </message>
    <message id="msg_qr_capacity">
        <source>the text is %1 bytes long in UTF-8; a QR code holds at most %2</source>
        <translation>der Text ist in UTF-8 %1 Bytes lang; ein QR-Code fasst höchstens %2</translation>
    </message>
    <message id="msg_rate_prompt">
        <source>If you like Glimmet, would you rate it in your software center? It takes a moment and helps a lot.</source>
        <translation>Wenn dir Glimmet gefällt, würdest du es in deinem Softwarecenter bewerten? Es dauert nur einen Moment und hilft sehr.</translation>
    </message>
    <message id="msg_save_code">
        <source>Do you want to save this code?</source>
        <translation>Möchtest du diesen Code sichern?</translation>
    </message>
    <message id="msg_symbology_ascii">
        <source>%1 holds ASCII characters only, and the text has '%2'</source>
        <translation>%1 enthält nur ASCII-Zeichen, und der Text hat „%2“</translation>
    </message>
    <message id="msg_symbology_capacity">
        <source>the text (%1 characters) is more than %2 holds</source>
        <translation>der Text (%1 Zeichen) ist mehr, als %2 fasst</translation>
    </message>
    <message id="msg_symbology_check_digit">
        <source>the check digit of %1 is %2, not %3</source>
        <translation>die Prüfziffer von %1 ist %2, nicht %3</translation>
    </message>
    <message id="msg_symbology_digit_count">
        <source>%1 takes %2 digits, or %3 with its check digit</source>
        <translation>%1 nimmt %2 Ziffern, oder %3 mit der Prüfziffer</translation>
    </message>
    <message id="msg_symbology_digits_only">
        <source>%1 holds digits only</source>
        <translation>%1 enthält nur Ziffern</translation>
    </message>
    <message id="msg_symbology_empty">
        <source>the text is empty</source>
        <translation>der Text ist leer</translation>
    </message>
    <message id="msg_symbology_even_count">
        <source>%1 takes an even number of digits (this text has %2)</source>
        <translation>%1 nimmt eine gerade Anzahl Ziffern (dieser Text hat %2)</translation>
    </message>
    <message id="msg_upce_length">
        <source>UPC-E takes 7 digits (number system 0 or 1 and six more), or 8 with its check digit</source>
        <translation>UPC-E nimmt 7 Ziffern (Nummernsystem 0 oder 1 und sechs weitere), oder 8 mit der Prüfziffer</translation>
    </message>
    <message id="msg_upce_not_a_number">
        <source>%1 is not a UPC-E number</source>
        <translation>%1 ist keine UPC-E-Nummer</translation>
    </message>
    <message id="msg_upce_number_system">
        <source>UPC-E starts with its number system, 0 or 1</source>
        <translation>UPC-E beginnt mit seinem Nummernsystem, 0 oder 1</translation>
    </message>
    <message id="msg_wifi_unsupported">
        <source>The network “%1” uses %2 security, which needs a user name and certificates: set it up in the system's network settings.</source>
        <translation>Das Netzwerk „%1“ verwendet %2-Sicherheit, die einen Benutzernamen und Zertifikate braucht: Richte es in den Netzwerkeinstellungen des Systems ein.</translation>
    </message>
    <message id="t_address">
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message id="t_address_book">
        <source>Address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message id="t_admin_area">
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message id="t_allow_camera">
        <source>Allow Glimmet to use the camera?</source>
        <translation>Glimmet die Kamera verwenden lassen?</translation>
    </message>
    <message id="t_allow_contacts">
        <source>Allow Glimmet to use your contacts?</source>
        <translation>Glimmet deine Kontakte verwenden lassen?</translation>
    </message>
    <message id="t_allow_location">
        <source>Allow Glimmet to use your location?</source>
        <translation>Glimmet deinen Standort verwenden lassen?</translation>
    </message>
    <message id="t_background">
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message id="t_barcode">
        <source>Barcode</source>
        <translation>Strichcode</translation>
    </message>
    <message id="t_barcode_not_ascii">
        <source>A barcode holds plain Latin letters, digits and signs only: this text cannot be drawn as a barcode.</source>
        <translation>Ein Strichcode enthält nur lateinische Buchstaben, Ziffern und Zeichen: Dieser Text kann nicht als Strichcode gezeichnet werden.</translation>
    </message>
    <message id="t_barcodes">
        <source>Barcodes</source>
        <translation>Strichcodes</translation>
    </message>
    <message id="t_basic_colors">
        <source>Basic colors</source>
        <translation>Grundfarben</translation>
    </message>
    <message id="t_camera">
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message id="t_chosen_color">
        <source>Chosen color</source>
        <translation>Gewählte Farbe</translation>
    </message>
    <message id="t_city">
        <source>City</source>
        <translation>Stadt</translation>
    </message>
    <message id="t_code_too_long">
        <source>This text is too long to be drawn as a code.</source>
        <translation>Dieser Text ist zu lang für einen Code.</translation>
    </message>
    <message id="t_color_black">
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message id="t_color_blue">
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message id="t_color_field">
        <source>Saturation and brightness</source>
        <translation>Sättigung und Helligkeit</translation>
    </message>
    <message id="t_color_field_value">
        <source>Saturation %1 %, brightness %2 %</source>
        <translation>Sättigung %1 %, Helligkeit %2 %</translation>
    </message>
    <message id="t_color_gray">
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message id="t_color_green">
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message id="t_color_indigo">
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message id="t_color_orange">
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message id="t_color_pink">
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message id="t_color_purple">
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message id="t_color_red">
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message id="t_color_teal">
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message id="t_color_white">
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message id="t_color_yellow">
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message id="t_compass_east">
        <source>E</source>
        <translation>O</translation>
    </message>
    <message id="t_compass_north">
        <source>N</source>
        <translation>N</translation>
    </message>
    <message id="t_compass_south">
        <source>S</source>
        <translation>S</translation>
    </message>
    <message id="t_compass_west">
        <source>W</source>
        <translation>W</translation>
    </message>
    <message id="t_contact">
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message id="t_contacts">
        <source>Contacts</source>
        <translation>Kontakte</translation>
    </message>
    <message id="t_contacts_backend">
        <source>Contacts store</source>
        <translation>Kontaktspeicher</translation>
    </message>
    <message id="t_contacts_backend_auto">
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message id="t_contacts_backend_eds">
        <source>Evolution address book</source>
        <translation>Evolution-Adressbuch</translation>
    </message>
    <message id="t_contacts_backend_vdir">
        <source>A folder of vCard files</source>
        <translation>Ein Ordner mit vCard-Dateien</translation>
    </message>
    <message id="t_contacts_eds">
        <source>your address book (Evolution Data Server, as GNOME Contacts shows it)</source>
        <translation>dein Adressbuch (Evolution Data Server, wie GNOME Kontakte es zeigt)</translation>
    </message>
    <message id="t_contacts_folder">
        <source>Contacts folder</source>
        <translation>Kontaktordner</translation>
    </message>
    <message id="t_contacts_folder_named">
        <source>the address book folder %1</source>
        <translation>den Adressbuch-Ordner %1</translation>
    </message>
    <message id="t_content">
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message id="t_copied">
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message id="t_country">
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message id="t_data">
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message id="t_default">
        <source>Standard folder</source>
        <translation>Standardordner</translation>
    </message>
    <message id="t_default_address_book">
        <source>Default address book</source>
        <translation>Standardadressbuch</translation>
    </message>
    <message id="t_email">
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message id="t_kind_tel">
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message id="t_kind_sms">
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message id="t_kind_geo">
        <source>Place</source>
        <translation>Ort</translation>
    </message>
    <message id="t_kind_otp">
        <source>Authenticator key</source>
        <translation>Authenticator-Schlüssel</translation>
    </message>
    <message id="t_kind_event">
        <source>Event</source>
        <translation>Termin</translation>
    </message>
    <message id="t_kind_payment">
        <source>Payment</source>
        <translation>Zahlung</translation>
    </message>
    <message id="b_call">
        <source>Call</source>
        <translation>Anrufen</translation>
    </message>
    <message id="b_send_message">
        <source>Send message</source>
        <translation>Nachricht senden</translation>
    </message>
    <message id="b_write_email">
        <source>Write e-mail</source>
        <translation>E-Mail schreiben</translation>
    </message>
    <message id="b_add_to_authenticator">
        <source>Add to authenticator</source>
        <translation>Zum Authenticator hinzufügen</translation>
    </message>
    <message id="b_add_to_calendar">
        <source>Add to calendar</source>
        <translation>Zum Kalender hinzufügen</translation>
    </message>
    <message id="b_copy_iban">
        <source>Copy IBAN</source>
        <translation>IBAN kopieren</translation>
    </message>
    <message id="b_copy_reference">
        <source>Copy reference</source>
        <translation>Verwendungszweck kopieren</translation>
    </message>
    <message id="b_show_on_map">
        <source>Show on map</source>
        <translation>Auf der Karte zeigen</translation>
    </message>
    <message id="msg_no_authenticator">
        <source>No authenticator app on this computer takes one-time-password keys. Install one and try again.</source>
        <translation>Keine Authenticator-App auf diesem Computer nimmt Einmalpasswort-Schlüssel an. Installieren Sie eine und versuchen Sie es erneut.</translation>
    </message>
    <message id="msg_event_not_saved">
        <source>The event could not be saved as %1: %2</source>
        <translation>Der Termin konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message id="t_event_saved">
        <source>Event saved</source>
        <translation>Termin gespeichert</translation>
    </message>
    <message id="t_event_added">
        <source>Added to calendar</source>
        <translation>Zum Kalender hinzugefügt</translation>
    </message>
    <message id="t_phone_number">
        <source>Phone number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message id="t_email_to">
        <source>To</source>
        <translation>An</translation>
    </message>
    <message id="t_email_cc">
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message id="t_email_bcc">
        <source>Bcc</source>
        <translation>Bcc</translation>
    </message>
    <message id="t_subject">
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message id="t_message_text">
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message id="t_place_query">
        <source>Place</source>
        <translation>Ort</translation>
    </message>
    <message id="t_latitude">
        <source>Latitude</source>
        <translation>Breitengrad</translation>
    </message>
    <message id="t_longitude">
        <source>Longitude</source>
        <translation>Längengrad</translation>
    </message>
    <message id="t_altitude">
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message id="t_otp_issuer">
        <source>Issuer</source>
        <translation>Anbieter</translation>
    </message>
    <message id="t_otp_account">
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message id="t_otp_kind">
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message id="t_event_summary">
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message id="t_event_start">
        <source>Starts</source>
        <translation>Beginn</translation>
    </message>
    <message id="t_event_end">
        <source>Ends</source>
        <translation>Ende</translation>
    </message>
    <message id="t_event_time_zone">
        <source>Time zone</source>
        <translation>Zeitzone</translation>
    </message>
    <message id="t_event_location">
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message id="t_event_description">
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message id="t_payment_name">
        <source>Beneficiary</source>
        <translation>Empfänger</translation>
    </message>
    <message id="t_iban">
        <source>IBAN</source>
        <translation>IBAN</translation>
    </message>
    <message id="t_bic">
        <source>BIC</source>
        <translation>BIC</translation>
    </message>
    <message id="t_amount">
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message id="t_reference">
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message id="t_payment_text">
        <source>Remittance text</source>
        <translation>Verwendungszweck</translation>
    </message>
    <message id="t_payment_purpose">
        <source>Purpose code</source>
        <translation>Zweckcode</translation>
    </message>
    <message id="t_payment_information">
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message id="msg_bad_phone">
        <source>'%1' is not a phone number: digits, an optional + first, and - . ( ) between them</source>
        <translation>'%1' ist keine Telefonnummer: Ziffern, vorn ein optionales +, dazwischen - . ( )</translation>
    </message>
    <message id="msg_bad_email">
        <source>'%1' is not an e-mail address</source>
        <translation>'%1' ist keine E-Mail-Adresse</translation>
    </message>
    <message id="msg_bad_place">
        <source>'%1' is not a place: LATITUDE,LONGITUDE in degrees, latitude from -90 to 90, longitude from -180 to 180</source>
        <translation>'%1' ist kein Ort: BREITE,LÄNGE in Grad, Breite von -90 bis 90, Länge von -180 bis 180</translation>
    </message>
    <message id="msg_bad_time">
        <source>'%1' is not a time: 2027-03-14T09:30, 2027-03-14T09:30:00Z (UTC) or 2027-03-14 for the whole day</source>
        <translation>'%1' ist keine Zeit: 2027-03-14T09:30, 2027-03-14T09:30:00Z (UTC) oder 2027-03-14 für den ganzen Tag</translation>
    </message>
    <message id="msg_event_ends_before">
        <source>The event must end after it starts, its end written as its start (both dates, or both times in UTC or both local)</source>
        <translation>Der Termin muss nach seinem Beginn enden, das Ende geschrieben wie der Beginn (beides Daten, oder beides Zeiten in UTC oder beides lokal)</translation>
    </message>
    <message id="msg_no_network_name">
        <source>A Wi-Fi network needs its name</source>
        <translation>Ein WLAN braucht seinen Namen</translation>
    </message>
    <message id="msg_bad_security">
        <source>'%1' is not a Wi-Fi security: WPA, WEP, SAE or nopass</source>
        <translation>'%1' ist keine WLAN-Sicherheit: WPA, WEP, SAE oder nopass</translation>
    </message>
    <message id="msg_no_network_password">
        <source>A network with WPA, WEP or SAE needs its password</source>
        <translation>Ein Netz mit WPA, WEP oder SAE braucht sein Passwort</translation>
    </message>
    <message id="t_empty_data">
        <source>There is nothing to copy</source>
        <translation>Es gibt nichts zu kopieren</translation>
    </message>
    <message id="t_error">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="t_evolution_data_server">
        <source>Evolution Data Server</source>
        <translation>Evolution Data Server</translation>
    </message>
    <message id="t_favorites">
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message id="t_first_name">
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message id="t_folder">
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message id="t_foreground">
        <source>Foreground</source>
        <translation>Vordergrund</translation>
    </message>
    <message id="t_geocoder">
        <source>Address look-up</source>
        <translation>Adresssuche</translation>
    </message>
    <message id="t_geocoder_endpoint">
        <source>Address look-up service</source>
        <translation>Dienst für die Adresssuche</translation>
    </message>
    <message id="t_grant_access">
        <source>Glimmet needs access to the camera to scan codes. You can allow it in the settings.</source>
        <translation>Glimmet braucht Zugriff auf die Kamera, um Codes zu scannen. Du kannst ihn in den Einstellungen erlauben.</translation>
    </message>
    <message id="t_haptics">
        <source>Haptic feedback</source>
        <translation>Haptisches Feedback</translation>
    </message>
    <message id="t_hex_color">
        <source>Color as text</source>
        <translation>Farbe als Text</translation>
    </message>
    <message id="t_hue">
        <source>Hue</source>
        <translation>Farbton</translation>
    </message>
    <message id="t_info">
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message id="t_job_title">
        <source>Job title</source>
        <translation>Position</translation>
    </message>
    <message id="t_last_name">
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message id="t_loading">
        <source>Loading…</source>
        <translation>Wird geladen …</translation>
    </message>
    <message id="t_locality">
        <source>District</source>
        <translation>Stadtteil</translation>
    </message>
    <message id="t_location">
        <source>Location</source>
        <translation>Standort</translation>
    </message>
    <message id="t_map">
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message id="t_map_tile_server">
        <source>Map tile server</source>
        <translation>Kartenkachel-Server</translation>
    </message>
    <message id="t_map_tiles">
        <source>Map tiles</source>
        <translation>Kartenkacheln</translation>
    </message>
    <message id="t_na">
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message id="t_new_barcode">
        <source>New barcode</source>
        <translation>Neuer Strichcode</translation>
    </message>
    <message id="t_new_qrcode">
        <source>New QR code</source>
        <translation>Neuer QR-Code</translation>
    </message>
    <message id="t_no_barcodes">
        <source>No barcodes yet</source>
        <translation>Noch keine Strichcodes</translation>
    </message>
    <message id="t_no_contacts">
        <source>No contacts</source>
        <translation>Keine Kontakte</translation>
    </message>
    <message id="t_no_data">
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message id="t_no_qrcodes">
        <source>No QR codes yet</source>
        <translation>Noch keine QR-Codes</translation>
    </message>
    <message id="t_off">
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message id="t_on">
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message id="t_oops">
        <source>Oops</source>
        <translation>Hoppla</translation>
    </message>
    <message id="t_opacity">
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message id="t_open_link">
        <source>Open this address?</source>
        <translation>Diese Adresse öffnen?</translation>
    </message>
    <message id="t_org_name">
        <source>Organization</source>
        <translation>Organisation</translation>
    </message>
    <message id="t_permissions">
        <source>Permissions</source>
        <translation>Berechtigungen</translation>
    </message>
    <message id="t_phone">
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message id="t_postal_code">
        <source>Postal code</source>
        <translation>Postleitzahl</translation>
    </message>
    <message id="t_privacy">
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message id="t_qrcode">
        <source>QR code</source>
        <translation>QR-Code</translation>
    </message>
    <message id="t_qrcodes">
        <source>QR codes</source>
        <translation>QR-Codes</translation>
    </message>
    <message id="t_rate">
        <source>Rate Glimmet</source>
        <translation>Glimmet bewerten</translation>
    </message>
    <message id="t_rate_prompt">
        <source>Enjoying Glimmet?</source>
        <translation>Gefällt dir Glimmet?</translation>
    </message>
    <message id="t_recent_colors">
        <source>Recently used</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message id="t_saved">
        <source>Saved</source>
        <translation>Gesichert</translation>
    </message>
    <message id="t_scan_clipboard_empty">
        <source>The clipboard holds no image.</source>
        <translation>Die Zwischenablage enthält kein Bild.</translation>
    </message>
    <message id="t_scan_documents">
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message id="t_scan_images_documents">
        <source>Images and documents</source>
        <translation>Bilder und Dokumente</translation>
    </message>
    <message id="t_scan_reading_document">
        <source>Reading the document…</source>
        <translation>Das Dokument wird gelesen …</translation>
    </message>
    <message id="t_scan_unreadable_document">
        <source>This document cannot be read: %1</source>
        <translation>Dieses Dokument kann nicht gelesen werden: %1</translation>
    </message>
    <message id="t_scan_page">
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message id="b_scan_previous_page">
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message id="b_scan_next_page">
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message id="t_scan_images">
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message id="t_scan_looking_camera">
        <source>Looking for a camera…</source>
        <translation>Kamera wird gesucht …</translation>
    </message>
    <message id="t_scan_no_camera">
        <source>No camera found. Open an image, paste one or drop it here to read its code.</source>
        <translation>Keine Kamera gefunden. Öffne ein Bild, füge eines ein oder lege es hier ab, um seinen Code zu lesen.</translation>
    </message>
    <message id="t_scan_no_code">
        <source>No code found in this image.</source>
        <translation>In diesem Bild wurde kein Code gefunden.</translation>
    </message>
    <message id="t_scan_pick_one_code">
        <source>One code on this page. Tap it to use it; Return takes it.</source>
        <translation>Ein Code auf dieser Seite. Tippe darauf, um ihn zu verwenden; die Eingabetaste nimmt ihn.</translation>
    </message>
    <message id="t_scan_pick_code">
        <source>Several codes found. Tap the one to use; Return takes the first.</source>
        <translation>Mehrere Codes gefunden. Tippe auf den gewünschten; die Eingabetaste nimmt den ersten.</translation>
    </message>
    <message id="t_scan_image_too_large">
        <source>This picture is larger than the %1 megapixels Glimmet reads.</source>
        <translation>Dieses Bild ist größer als die %1 Megapixel, die Glimmet liest.</translation>
    </message>
    <message id="t_scan_unreadable_image">
        <source>This file is not an image Glimmet can read.</source>
        <translation>Diese Datei ist kein Bild, das Glimmet lesen kann.</translation>
    </message>
    <message id="t_search">
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message id="t_search_contacts">
        <source>Search name or number</source>
        <translation>Name oder Nummer suchen</translation>
    </message>
    <message id="t_settings">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="t_share">
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message id="t_sort">
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message id="t_sort_oldest">
        <source>Oldest first</source>
        <translation>Älteste zuerst</translation>
    </message>
    <message id="t_sort_recent">
        <source>Recent first</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message id="t_sort_type">
        <source>By type</source>
        <translation>Nach Art</translation>
    </message>
    <message id="t_state">
        <source>State</source>
        <translation>Bundesland</translation>
    </message>
    <message id="t_street">
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message id="t_symbology">
        <source>Symbology</source>
        <translation>Symbologie</translation>
    </message>
    <message id="t_tap_plus_to_add">
        <source>Tap + to scan or create a code</source>
        <translation>Tippe auf +, um einen Code zu scannen oder zu erstellen</translation>
    </message>
    <message id="t_type_here">
        <source>Type here</source>
        <translation>Hier eingeben</translation>
    </message>
    <message id="t_url">
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message id="t_url_invalid">
        <source>This is not a valid link</source>
        <translation>Das ist kein gültiger Link</translation>
    </message>
    <message id="t_vdir_folder">
        <source>Folder of contact cards</source>
        <translation>Ordner mit Kontaktkarten</translation>
    </message>
    <message id="t_version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="t_visit_veltrop">
        <source>Visit our website</source>
        <translation>Unsere Website besuchen</translation>
    </message>
    <message id="t_web_site">
        <source>Web site</source>
        <translation>Website</translation>
    </message>
    <message id="t_wifi">
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message id="t_wifi_connected">
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message id="t_wifi_failed">
        <source>Could not connect</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message id="t_wifi_network">
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message id="t_wifi_no_device">
        <source>No Wi-Fi device</source>
        <translation>Kein WLAN-Gerät</translation>
    </message>
    <message id="t_wifi_no_networkmanager">
        <source>NetworkManager is not running</source>
        <translation>NetworkManager läuft nicht</translation>
    </message>
    <message id="t_wifi_not_in_range">
        <source>Network not in range</source>
        <translation>Netzwerk nicht in Reichweite</translation>
    </message>
    <message id="t_wifi_open">
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message id="t_wifi_password">
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message id="t_wifi_security">
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message id="t_wifi_wrong_password">
        <source>Wrong password</source>
        <translation>Falsches Passwort</translation>
    </message>
    <message id="b_back">
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message id="b_clear">
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message id="b_favorite">
        <source>Favorite</source>
        <translation>Favorit</translation>
    </message>
    <message id="t_tabs">
        <source>Sections</source>
        <translation>Bereiche</translation>
    </message>
    <message id="t_shortcuts">
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message id="b_quit">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="t_key_tab">
        <source>Next control (Shift: previous)</source>
        <translation>Nächstes Bedienelement (Umschalt: vorheriges)</translation>
    </message>
    <message id="t_key_return">
        <source>Press the chosen button or open the chosen row</source>
        <translation>Gewählte Schaltfläche drücken oder gewählte Zeile öffnen</translation>
    </message>
    <message id="t_key_arrows">
        <source>Move through rows, tabs and the map</source>
        <translation>Durch Zeilen, Tabs und die Karte bewegen</translation>
    </message>
    <message id="t_key_escape">
        <source>Close, cancel or go back</source>
        <translation>Schließen, abbrechen oder zurück</translation>
    </message>
    <message id="t_selected">
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message id="b_select">
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message id="b_select_all">
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message id="t_n_selected" numerus="yes">
        <source>%n selected</source>
        <translation>
            <numerusform>%n ausgewählt</numerusform>
            <numerusform>%n ausgewählt</numerusform>
        </translation>
    </message>
    <message id="b_unfavorite">
        <source>Unfavorite</source>
        <translation>Kein Favorit</translation>
    </message>
    <message id="b_copy_texts">
        <source>Copy Texts</source>
        <translation>Texte kopieren</translation>
    </message>
    <message id="b_export_csv">
        <source>Export CSV…</source>
        <translation>CSV exportieren…</translation>
    </message>
    <message id="b_export_json">
        <source>Export JSON…</source>
        <translation>JSON exportieren…</translation>
    </message>
    <message id="b_share_text_file">
        <source>Share as Text File</source>
        <translation>Als Textdatei teilen</translation>
    </message>
    <message id="t_export_failed">
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message id="t_delete_codes_title">
        <source>Delete Codes</source>
        <translation>Codes löschen</translation>
    </message>
    <message id="msg_delete_codes" numerus="yes">
        <source>Delete %n codes? You can undo this for a few seconds.</source>
        <translation>
            <numerusform>%n Code löschen? Das lässt sich einige Sekunden lang rückgängig machen.</numerusform>
            <numerusform>%n Codes löschen? Das lässt sich einige Sekunden lang rückgängig machen.</numerusform>
        </translation>
    </message>
    <message id="msg_delete_codes_failed">
        <source>The codes could not be deleted; nothing was lost. %1</source>
        <translation>Die Codes konnten nicht gelöscht werden; nichts ging verloren. %1</translation>
    </message>
    <message id="t_codes_deleted" numerus="yes">
        <source>%n codes deleted</source>
        <translation>
            <numerusform>%n Code gelöscht</numerusform>
            <numerusform>%n Codes gelöscht</numerusform>
        </translation>
    </message>
    <message id="b_undo">
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message id="msg_restore_codes_failed">
        <source>The codes could not be brought back: %1</source>
        <translation>Die Codes konnten nicht wiederhergestellt werden: %1</translation>
    </message>
    <message id="msg_favorite_codes_failed">
        <source>The favorites could not be saved; nothing changed. %1</source>
        <translation>Die Favoriten konnten nicht gespeichert werden; nichts wurde geändert. %1</translation>
    </message>
    <message id="t_scan_continuously">
        <source>Scan continuously</source>
        <translation>Fortlaufend scannen</translation>
    </message>
    <message id="t_scan_session_count">
        <source>Codes: %1</source>
        <translation>Codes: %1</translation>
    </message>
    <message id="t_scan_session_waiting">
        <source>Each new code is saved at once</source>
        <translation>Jeder neue Code wird sofort gespeichert</translation>
    </message>
    <message id="t_scan_session_title">
        <source>Scanned Codes (%1)</source>
        <translation>Gescannte Codes (%1)</translation>
    </message>
    <message id="b_copy_all">
        <source>Copy All</source>
        <translation>Alle kopieren</translation>
    </message>
    <message id="t_scan_save_failed">
        <source>The code could not be saved: %1</source>
        <translation>Der Code konnte nicht gespeichert werden: %1</translation>
    </message>
    <message id="t_scan_sound">
        <source>Sound for each code</source>
        <translation>Ton bei jedem Code</translation>
    </message>
    <message id="t_scan_save_place">
        <source>Save the place of continuous scans</source>
        <translation>Ort beim fortlaufenden Scannen speichern</translation>
    </message>
    <message id="t_scan_ignore_history">
        <source>Ignore codes already in the history</source>
        <translation>Codes im Verlauf übergehen</translation>
    </message>
    <message id="t_doc_pdf_unreadable">
        <source>not a readable PDF file (damaged or cut short)</source>
        <translation>keine lesbare PDF-Datei (beschädigt oder unvollständig)</translation>
    </message>
    <message id="t_doc_pdf_locked">
        <source>the PDF file is protected by a password; Glimmet does not open protected documents</source>
        <translation>die PDF-Datei ist durch ein Passwort geschützt; Glimmet öffnet keine geschützten Dokumente</translation>
    </message>
    <message id="t_doc_pdf_cut_short">
        <source>the PDF file is cut short: pages may be missing</source>
        <translation>die PDF-Datei ist unvollständig: Seiten können fehlen</translation>
    </message>
    <message id="t_doc_pdf_no_pages">
        <source>the PDF file has no pages (damaged or cut short)</source>
        <translation>die PDF-Datei hat keine Seiten (beschädigt oder unvollständig)</translation>
    </message>
    <message id="t_doc_too_many_pages">
        <source>the document has %1 pages; only the first %2 were read</source>
        <translation>das Dokument hat %1 Seiten; nur die ersten %2 wurden gelesen</translation>
    </message>
    <message id="t_doc_pages_timed_out">
        <source>reading took longer than %1 seconds: pages %2 to %3 were not read</source>
        <translation>das Lesen dauerte länger als %1 Sekunden: die Seiten %2 bis %3 wurden nicht gelesen</translation>
    </message>
    <message id="t_doc_page_no_size">
        <source>page %1 declares no usable size</source>
        <translation>Seite %1 gibt keine brauchbare Größe an</translation>
    </message>
    <message id="t_doc_page_too_large">
        <source>page %1 declares %2, larger than Glimmet reads</source>
        <translation>Seite %1 gibt %2 an, mehr als Glimmet liest</translation>
    </message>
    <message id="t_doc_page_undrawable">
        <source>page %1 cannot be drawn (damaged)</source>
        <translation>Seite %1 kann nicht gezeichnet werden (beschädigt)</translation>
    </message>
    <message id="t_doc_no_page_drawn">
        <source>no page could be drawn</source>
        <translation>keine Seite konnte gezeichnet werden</translation>
    </message>
    <message id="t_doc_svg_too_big">
        <source>the drawing is larger than the %1 MB Glimmet reads</source>
        <translation>die Zeichnung ist größer als die %1 MB, die Glimmet liest</translation>
    </message>
    <message id="t_doc_svg_outside_files">
        <source>the drawing refers to outside files; they were not read</source>
        <translation>die Zeichnung verweist auf andere Dateien; sie wurden nicht gelesen</translation>
    </message>
    <message id="t_doc_svg_unreadable">
        <source>not a readable SVG drawing</source>
        <translation>keine lesbare SVG-Zeichnung</translation>
    </message>
    <message id="t_doc_svg_no_size">
        <source>the drawing declares no usable size</source>
        <translation>die Zeichnung gibt keine brauchbare Größe an</translation>
    </message>
    <message id="t_doc_svg_too_large">
        <source>the drawing declares %1, larger than Glimmet reads</source>
        <translation>die Zeichnung gibt %1 an, mehr als Glimmet liest</translation>
    </message>
    <message id="t_doc_svg_undrawable">
        <source>the drawing cannot be drawn</source>
        <translation>die Zeichnung kann nicht gezeichnet werden</translation>
    </message>
    <message id="t_doc_svg_timed_out">
        <source>reading the drawing took longer than %1 seconds</source>
        <translation>das Lesen der Zeichnung dauerte länger als %1 Sekunden</translation>
    </message>
    <message id="t_doc_not_a_file">
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message id="t_doc_no_such_file">
        <source>no such file</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message id="t_doc_not_a_document">
        <source>not a PDF or SVG document</source>
        <translation>kein PDF- oder SVG-Dokument</translation>
    </message>
    <message id="t_doc_svg_entity_bomb">
        <source>the drawing&apos;s entities refer to other entities (an expansion bomb); it was not read</source>
        <translation>die Entitäten der Zeichnung verweisen auf andere Entitäten (eine Expansionsbombe); sie wurde nicht gelesen</translation>
    </message>
    <message id="t_doc_svg_entities_too_big">
        <source>the drawing&apos;s entities expand past the %1 MB Glimmet reads; it was not read</source>
        <translation>die Entitäten der Zeichnung wachsen über die %1 MB hinaus, die Glimmet liest; sie wurde nicht gelesen</translation>
    </message>
    <message id="t_doc_not_svg">
        <source>not an SVG drawing</source>
        <translation>keine SVG-Zeichnung</translation>
    </message>
    <message id="t_doc_svg_expands_too_big">
        <source>the drawing expands past the %1 MB Glimmet reads</source>
        <translation>die Zeichnung wächst über die %1 MB hinaus, die Glimmet liest</translation>
    </message>
    <message id="t_doc_svg_malformed">
        <source>not a well-formed SVG drawing: %1 (line %2)</source>
        <translation>keine wohlgeformte SVG-Zeichnung: %1 (Zeile %2)</translation>
    </message>
</context>
</TS>
