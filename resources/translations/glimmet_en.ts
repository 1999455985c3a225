<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
        <message id="b_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="b_allow">
        <source>Allow</source>
        <translation>Allow</translation>
    </message>
    <message id="b_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="b_choose_folder">
        <source>Choose folder…</source>
        <translation>Choose folder…</translation>
    </message>
    <message id="b_connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="b_copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="b_copy_image">
        <source>Copy Image</source>
        <translation>Copy Image</translation>
    </message>
    <message id="b_copy_password">
        <source>Copy password</source>
        <translation>Copy password</translation>
    </message>
    <message id="b_customize">
        <source>Customize</source>
        <translation>Customize</translation>
    </message>
    <message id="b_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="b_done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="b_dont_allow">
        <source>Don't Allow</source>
        <translation>Don't Allow</translation>
    </message>
    <message id="b_generate">
        <source>Generate</source>
        <translation>Generate</translation>
    </message>
    <message id="b_hide">
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message id="b_not_now">
        <source>Not now</source>
        <translation>Not now</translation>
    </message>
    <message id="b_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="b_open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="b_open_in_maps">
        <source>Open in maps</source>
        <translation>Open in maps</translation>
    </message>
    <message id="b_parent_folder">
        <source>Up one folder</source>
        <translation>Up one folder</translation>
    </message>
    <message id="b_pick_contact">
        <source>Pick contact</source>
        <translation>Pick contact</translation>
    </message>
    <message id="b_rate">
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message id="b_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="b_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="b_save_contact">
        <source>Save contact</source>
        <translation>Save contact</translation>
    </message>
    <message id="b_save_location">
        <source>Save location</source>
        <translation>Save location</translation>
    </message>
    <message id="b_save_png">
        <source>Save as PNG…</source>
        <translation>Save as PNG…</translation>
    </message>
    <message id="b_save_svg">
        <source>Save as SVG</source>
        <translation>Save as SVG</translation>
    </message>
    <message id="b_scan">
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message id="b_scan_open_image">
        <source>Open file…</source>
        <translation>Open file…</translation>
    </message>
    <message id="b_scan_paste">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="b_scan_switch_camera">
        <source>Switch camera</source>
        <translation>Switch camera</translation>
    </message>
    <message id="b_scan_screen">
        <source>Scan from screen</source>
        <translation>Scan from screen</translation>
    </message>
    <message id="b_show">
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="b_show_code">
        <source>Show code</source>
        <translation>Show code</translation>
    </message>
    <message id="b_use_folder">
        <source>Use this folder</source>
        <translation>Use this folder</translation>
    </message>
    <message id="b_zoom_in">
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message id="b_zoom_out">
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message id="msg_allow_camera">
        <source>Glimmet uses the camera to scan codes. The pictures stay on this device.</source>
        <translation>Glimmet uses the camera to scan codes. The pictures stay on this device.</translation>
    </message>
    <message id="msg_allow_contacts">
        <source>Glimmet saves contact cards you scan into %1 and lets you pick a contact to make a code of it.</source>
        <translation>Glimmet saves contact cards you scan into %1 and lets you pick a contact to make a code of it.</translation>
    </message>
    <message id="msg_allow_location">
        <source>Glimmet saves the place where you scan a code, to show it on the map.</source>
        <translation>Glimmet saves the place where you scan a code, to show it on the map.</translation>
    </message>
    <message id="msg_bad_color">
        <source>Not a color: write # and 6 or 8 hexadecimal digits, for example #1C4E80.</source>
        <translation>Not a color: write # and 6 or 8 hexadecimal digits, for example #1C4E80.</translation>
    </message>
    <message id="msg_cannot_open_link">
        <source>No program here opens this address: %1</source>
        <translation>No program here opens this address: %1</translation>
    </message>
    <message id="msg_code39_characters">
        <source>Code 39 holds 0-9, A-Z, space and - . $ / + % only, and the text has '%1'</source>
        <translation>Code 39 holds 0-9, A-Z, space and - . $ / + % only, and the text has '%1'</translation>
    </message>
    <message id="msg_contact_message">
        <source>Saved from a code with Glimmet</source>
        <translation>Saved from a code with Glimmet</translation>
    </message>
    <message id="msg_contacts_folder">
        <source>The folder of vCard files Glimmet keeps contacts in when it does not use the desktop&apos;s address book. Leave it empty for the standard folder.</source>
        <translation>The folder of vCard files Glimmet keeps contacts in when it does not use the desktop&apos;s address book. Leave it empty for the standard folder.</translation>
    </message>
    <message id="msg_contacts_store_footer">
        <source>New contacts go into this address book. To use another folder (a vdirsyncer collection, for example), set com.veltrop.glimmet.contacts.folder in %1.</source>
        <translation>New contacts go into this address book. To use another folder (a vdirsyncer collection, for example), set com.veltrop.glimmet.contacts.folder in %1.</translation>
    </message>
    <message id="msg_delete_code">
        <source>Do you want to delete this code?</source>
        <translation>Do you want to delete this code?</translation>
    </message>
    <message id="msg_geocoder_endpoint">
        <source>The address of the reverse geocoding service (Nominatim) that turns a place into a postal address.</source>
        <translation>The address of the reverse geocoding service (Nominatim) that turns a place into a postal address.</translation>
    </message>
    <message id="msg_hard_to_scan">
        <source>Hard to scan: many scanners cannot read these colors. A dark foreground on a light background with strong contrast reads best.</source>
        <translation>Hard to scan: many scanners cannot read these colors. A dark foreground on a light background with strong contrast reads best.</translation>
    </message>
    <message id="msg_invalid_address">
        <source>This is not a web address (it must begin with https:// or http://). Nothing was changed.</source>
        <translation>This is not a web address (it must begin with https:// or http://). Nothing was changed.</translation>
    </message>
    <message id="msg_invalid_contact">
        <source>This contact card cannot be read.</source>
        <translation>This contact card cannot be read.</translation>
    </message>
    <message id="msg_invalid_folder">
        <source>The folder must be a full path beginning with /, or empty. Nothing was changed.</source>
        <translation>The folder must be a full path beginning with /, or empty. Nothing was changed.</translation>
    </message>
    <message id="msg_invalid_tile_server">
        <source>The tile server must be a web address holding {z}, {x} and {y}. Nothing was changed.</source>
        <translation>The tile server must be a web address holding {z}, {x} and {y}. Nothing was changed.</translation>
    </message>
    <message id="msg_map_tile_server">
        <source>The address of the map tile server, with {z}, {x} and {y} where the tile&apos;s zoom and position go.</source>
        <translation>The address of the map tile server, with {z}, {x} and {y} where the tile&apos;s zoom and position go.</translation>
    </message>
    <message id="msg_nothing_found">
        <source>Nothing found</source>
        <translation>Nothing found</translation>
    </message>
    <message id="msg_permissions_footer">
        <source>Glimmet asks once before it first uses each of these. Switch one off to stop Glimmet using it; switch it on to allow it again.</source>
        <translation>Glimmet asks once before it first uses each of these. Switch one off to stop Glimmet using it; switch it on to allow it again.</translation>
    </message>
    <message id="msg_qr_capacity">
        <source>the text is %1 bytes long in UTF-8; a QR code holds at most %2</source>
        <translation>the text is %1 bytes long in UTF-8; a QR code holds at most %2</translation>
    </message>
    <message id="msg_rate_prompt">
        <source>If you like Glimmet, would you rate it in your software center? It takes a moment and helps a lot.</source>
        <translation>If you like Glimmet, would you rate it in your software center? It takes a moment and helps a lot.</translation>
    </message>
    <message id="msg_save_code">
        <source>Do you want to save this code?</source>
        <translation>Do you want to save this code?</translation>
    </message>
    <message id="msg_symbology_ascii">
        <source>%1 holds ASCII characters only, and the text has '%2'</source>
        <translation>%1 holds ASCII characters only, and the text has '%2'</translation>
    </message>
    <message id="msg_symbology_capacity">
        <source>the text (%1 characters) is more than %2 holds</source>
        <translation>the text (%1 characters) is more than %2 holds</translation>
    </message>
    <message id="msg_symbology_check_digit">
        <source>the check digit of %1 is %2, not %3</source>
        <translation>the check digit of %1 is %2, not %3</translation>
    </message>
    <message id="msg_symbology_digit_count">
        <source>%1 takes %2 digits, or %3 with its check digit</source>
        <translation>%1 takes %2 digits, or %3 with its check digit</translation>
    </message>
    <message id="msg_symbology_digits_only">
        <source>%1 holds digits only</source>
        <translation>%1 holds digits only</translation>
    </message>
    <message id="msg_symbology_empty">
        <source>the text is empty</source>
        <translation>the text is empty</translation>
    </message>
    <message id="msg_symbology_even_count">
        <source>%1 takes an even number of digits (this text has %2)</source>
        <translation>%1 takes an even number of digits (this text has %2)</translation>
    </message>
    <message id="msg_upce_length">
        <source>UPC-E takes 7 digits (number system 0 or 1 and six more), or 8 with its check digit</source>
        <translation>UPC-E takes 7 digits (number system 0 or 1 and six more), or 8 with its check digit</translation>
    </message>
    <message id="msg_upce_not_a_number">
        <source>%1 is not a UPC-E number</source>
        <translation>%1 is not a UPC-E number</translation>
    </message>
    <message id="msg_upce_number_system">
        <source>UPC-E starts with its number system, 0 or 1</source>
        <translation>UPC-E starts with its number system, 0 or 1</translation>
    </message>
    <message id="msg_wifi_unsupported">
        <source>The network “%1” uses %2 security, which needs a user name and certificates: set it up in the system's network settings.</source>
        <translation>The network “%1” uses %2 security, which needs a user name and certificates: set it up in the system's network settings.</translation>
    </message>
    <message id="t_address">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="t_address_book">
        <source>Address book</source>
        <translation>Address book</translation>
    </message>
    <message id="t_admin_area">
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message id="t_allow_camera">
        <source>Allow Glimmet to use the camera?</source>
        <translation>Allow Glimmet to use the camera?</translation>
    </message>
    <message id="t_allow_contacts">
        <source>Allow Glimmet to use your contacts?</source>
        <translation>Allow Glimmet to use your contacts?</translation>
    </message>
    <message id="t_allow_location">
        <source>Allow Glimmet to use your location?</source>
        <translation>Allow Glimmet to use your location?</translation>
    </message>
    <message id="t_background">
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message id="t_barcode">
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
    <message id="t_barcode_not_ascii">
        <source>A barcode holds plain Latin letters, digits and signs only: this text cannot be drawn as a barcode.</source>
        <translation>A barcode holds plain Latin letters, digits and signs only: this text cannot be drawn as a barcode.</translation>
    </message>
    <message id="t_barcodes">
        <source>Barcodes</source>
        <translation>Barcodes</translation>
    </message>
    <message id="t_basic_colors">
        <source>Basic colors</source>
        <translation>Basic colors</translation>
    </message>
    <message id="t_camera">
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message id="t_chosen_color">
        <source>Chosen color</source>
        <translation>Chosen color</translation>
    </message>
    <message id="t_city">
        <source>City</source>
        <translation>City</translation>
    </message>
    <message id="t_code_too_long">
        <source>This text is too long to be drawn as a code.</source>
        <translation>This text is too long to be drawn as a code.</translation>
    </message>
    <message id="t_color_black">
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message id="t_color_blue">
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message id="t_color_field">
        <source>Saturation and brightness</source>
        <translation>Saturation and brightness</translation>
    </message>
    <message id="t_color_field_value">
        <source>Saturation %1 %, brightness %2 %</source>
        <translation>Saturation %1 %, brightness %2 %</translation>
    </message>
    <message id="t_color_gray">
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message id="t_color_green">
        <source>Green</source>
        <translation>Green</translation>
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
        <translation>Purple</translation>
    </message>
    <message id="t_color_red">
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message id="t_color_teal">
        <source>Teal</source>
        <translation>Teal</translation>
    </message>
    <message id="t_color_white">
        <source>White</source>
        <translation>White</translation>
    </message>
    <message id="t_color_yellow">
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message id="t_compass_east">
        <source>E</source>
        <translation>E</translation>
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
        <translation>Contact</translation>
    </message>
    <message id="t_contacts">
        <source>Contacts</source>
        <translation>Contacts</translation>
    </message>
    <message id="t_contacts_backend">
        <source>Contacts store</source>
        <translation>Contacts store</translation>
    </message>
    <message id="t_contacts_backend_auto">
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message id="t_contacts_backend_eds">
        <source>Evolution address book</source>
        <translation>Evolution address book</translation>
    </message>
    <message id="t_contacts_backend_vdir">
        <source>A folder of vCard files</source>
        <translation>A folder of vCard files</translation>
    </message>
    <message id="t_contacts_eds">
        <source>your address book (Evolution Data Server, as GNOME Contacts shows it)</source>
        <translation>your address book (Evolution Data Server, as GNOME Contacts shows it)</translation>
    </message>
    <message id="t_contacts_folder">
        <source>Contacts folder</source>
        <translation>Contacts folder</translation>
    </message>
    <message id="t_contacts_folder_named">
        <source>the address book folder %1</source>
        <translation>the address book folder %1</translation>
    </message>
    <message id="t_content">
        <source>Content</source>
        <translation>Content</translation>
    </message>
    <message id="t_copied">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="t_country">
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message id="t_data">
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message id="t_default">
        <source>Standard folder</source>
        <translation>Standard folder</translation>
    </message>
    <message id="t_default_address_book">
        <source>Default address book</source>
        <translation>Default address book</translation>
    </message>
    <message id="t_email">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="t_kind_tel">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="t_kind_sms">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="t_kind_geo">
        <source>Place</source>
        <translation>Place</translation>
    </message>
    <message id="t_kind_otp">
        <source>Authenticator key</source>
        <translation>Authenticator key</translation>
    </message>
    <message id="t_kind_event">
        <source>Event</source>
        <translation>Event</translation>
    </message>
    <message id="t_kind_payment">
        <source>Payment</source>
        <translation>Payment</translation>
    </message>
    <message id="b_call">
        <source>Call</source>
        <translation>Call</translation>
    </message>
    <message id="b_send_message">
        <source>Send message</source>
        <translation>Send message</translation>
    </message>
    <message id="b_write_email">
        <source>Write e-mail</source>
        <translation>Write e-mail</translation>
    </message>
    <message id="b_add_to_authenticator">
        <source>Add to authenticator</source>
        <translation>Add to authenticator</translation>
    </message>
    <message id="b_add_to_calendar">
        <source>Add to calendar</source>
        <translation>Add to calendar</translation>
    </message>
    <message id="b_copy_iban">
        <source>Copy IBAN</source>
        <translation>Copy IBAN</translation>
    </message>
    <message id="b_copy_reference">
        <source>Copy reference</source>
        <translation>Copy reference</translation>
    </message>
    <message id="b_show_on_map">
        <source>Show on map</source>
        <translation>Show on map</translation>
    </message>
    <message id="msg_no_authenticator">
        <source>No authenticator app on this computer takes one-time-password keys. Install one and try again.</source>
        <translation>No authenticator app on this computer takes one-time-password keys. Install one and try again.</translation>
    </message>
    <message id="msg_event_not_saved">
        <source>The event could not be saved as %1: %2</source>
        <translation>The event could not be saved as %1: %2</translation>
    </message>
    <message id="t_event_saved">
        <source>Event saved</source>
        <translation>Event saved</translation>
    </message>
    <message id="t_event_added">
        <source>Added to calendar</source>
        <translation>Added to calendar</translation>
    </message>
    <message id="t_phone_number">
        <source>Phone number</source>
        <translation>Phone number</translation>
    </message>
    <message id="t_email_to">
        <source>To</source>
        <translation>To</translation>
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
        <translation>Subject</translation>
    </message>
    <message id="t_message_text">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="t_place_query">
        <source>Place</source>
        <translation>Place</translation>
    </message>
    <message id="t_latitude">
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message id="t_longitude">
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message id="t_altitude">
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message id="t_otp_issuer">
        <source>Issuer</source>
        <translation>Issuer</translation>
    </message>
    <message id="t_otp_account">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="t_otp_kind">
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message id="t_event_summary">
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message id="t_event_start">
        <source>Starts</source>
        <translation>Starts</translation>
    </message>
    <message id="t_event_end">
        <source>Ends</source>
        <translation>Ends</translation>
    </message>
    <message id="t_event_time_zone">
        <source>Time zone</source>
        <translation>Time zone</translation>
    </message>
    <message id="t_event_location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="t_event_description">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="t_payment_name">
        <source>Beneficiary</source>
        <translation>Beneficiary</translation>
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
        <translation>Amount</translation>
    </message>
    <message id="t_reference">
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message id="t_payment_text">
        <source>Remittance text</source>
        <translation>Remittance text</translation>
    </message>
    <message id="t_payment_purpose">
        <source>Purpose code</source>
        <translation>Purpose code</translation>
    </message>
    <message id="t_payment_information">
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message id="msg_bad_phone">
        <source>'%1' is not a phone number: digits, an optional + first, and - . ( ) between them</source>
        <translation>'%1' is not a phone number: digits, an optional + first, and - . ( ) between them</translation>
    </message>
    <message id="msg_bad_email">
        <source>'%1' is not an e-mail address</source>
        <translation>'%1' is not an e-mail address</translation>
    </message>
    <message id="msg_bad_place">
        <source>'%1' is not a place: LATITUDE,LONGITUDE in degrees, latitude from -90 to 90, longitude from -180 to 180</source>
        <translation>'%1' is not a place: LATITUDE,LONGITUDE in degrees, latitude from -90 to 90, longitude from -180 to 180</translation>
    </message>
    <message id="msg_bad_time">
        <source>'%1' is not a time: 2027-03-14T09:30, 2027-03-14T09:30:00Z (UTC) or 2027-03-14 for the whole day</source>
        <translation>'%1' is not a time: 2027-03-14T09:30, 2027-03-14T09:30:00Z (UTC) or 2027-03-14 for the whole day</translation>
    </message>
    <message id="msg_event_ends_before">
        <source>The event must end after it starts, its end written as its start (both dates, or both times in UTC or both local)</source>
        <translation>The event must end after it starts, its end written as its start (both dates, or both times in UTC or both local)</translation>
    </message>
    <message id="msg_no_network_name">
        <source>A Wi-Fi network needs its name</source>
        <translation>A Wi-Fi network needs its name</translation>
    </message>
    <message id="msg_bad_security">
        <source>'%1' is not a Wi-Fi security: WPA, WEP, SAE or nopass</source>
        <translation>'%1' is not a Wi-Fi security: WPA, WEP, SAE or nopass</translation>
    </message>
    <message id="msg_no_network_password">
        <source>A network with WPA, WEP or SAE needs its password</source>
        <translation>A network with WPA, WEP or SAE needs its password</translation>
    </message>
    <message id="t_empty_data">
        <source>There is nothing to copy</source>
        <translation>There is nothing to copy</translation>
    </message>
    <message id="t_error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="t_evolution_data_server">
        <source>Evolution Data Server</source>
        <translation>Evolution Data Server</translation>
    </message>
    <message id="t_favorites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="t_first_name">
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message id="t_folder">
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message id="t_foreground">
        <source>Foreground</source>
        <translation>Foreground</translation>
    </message>
    <message id="t_geocoder">
        <source>Address look-up</source>
        <translation>Address look-up</translation>
    </message>
    <message id="t_geocoder_endpoint">
        <source>Address look-up service</source>
        <translation>Address look-up service</translation>
    </message>
    <message id="t_grant_access">
        <source>Glimmet needs access to the camera to scan codes. You can allow it in the settings.</source>
        <translation>Glimmet needs access to the camera to scan codes. You can allow it in the settings.</translation>
    </message>
    <message id="t_haptics">
        <source>Haptic feedback</source>
        <translation>Haptic feedback</translation>
    </message>
    <message id="t_hex_color">
        <source>Color as text</source>
        <translation>Color as text</translation>
    </message>
    <message id="t_hue">
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message id="t_info">
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message id="t_job_title">
        <source>Job title</source>
        <translation>Job title</translation>
    </message>
    <message id="t_last_name">
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message id="t_loading">
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message id="t_locality">
        <source>District</source>
        <translation>District</translation>
    </message>
    <message id="t_location">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="t_map">
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message id="t_map_tile_server">
        <source>Map tile server</source>
        <translation>Map tile server</translation>
    </message>
    <message id="t_map_tiles">
        <source>Map tiles</source>
        <translation>Map tiles</translation>
    </message>
    <message id="t_na">
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message id="t_new_barcode">
        <source>New barcode</source>
        <translation>New barcode</translation>
    </message>
    <message id="t_new_qrcode">
        <source>New QR code</source>
        <translation>New QR code</translation>
    </message>
    <message id="t_no_barcodes">
        <source>No barcodes yet</source>
        <translation>No barcodes yet</translation>
    </message>
    <message id="t_no_contacts">
        <source>No contacts</source>
        <translation>No contacts</translation>
    </message>
    <message id="t_no_data">
        <source>No data</source>
        <translation>No data</translation>
    </message>
    <message id="t_no_qrcodes">
        <source>No QR codes yet</source>
        <translation>No QR codes yet</translation>
    </message>
    <message id="t_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="t_on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="t_oops">
        <source>Oops</source>
        <translation>Oops</translation>
    </message>
    <message id="t_opacity">
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message id="t_open_link">
        <source>Open this address?</source>
        <translation>Open this address?</translation>
    </message>
    <message id="t_org_name">
        <source>Organization</source>
        <translation>Organization</translation>
    </message>
    <message id="t_permissions">
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message id="t_phone">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="t_postal_code">
        <source>Postal code</source>
        <translation>Postal code</translation>
    </message>
    <message id="t_privacy">
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message id="t_qrcode">
        <source>QR code</source>
        <translation>QR code</translation>
    </message>
    <message id="t_qrcodes">
        <source>QR codes</source>
        <translation>QR codes</translation>
    </message>
    <message id="t_rate">
        <source>Rate Glimmet</source>
        <translation>Rate Glimmet</translation>
    </message>
    <message id="t_rate_prompt">
        <source>Enjoying Glimmet?</source>
        <translation>Enjoying Glimmet?</translation>
    </message>
    <message id="t_recent_colors">
        <source>Recently used</source>
        <translation>Recently used</translation>
    </message>
    <message id="t_saved">
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message id="t_scan_clipboard_empty">
        <source>The clipboard holds no image.</source>
        <translation>The clipboard holds no image.</translation>
    </message>
    <message id="t_scan_documents">
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message id="t_scan_images_documents">
        <source>Images and documents</source>
        <translation>Images and documents</translation>
    </message>
    <message id="t_scan_reading_document">
        <source>Reading the document…</source>
        <translation>Reading the document…</translation>
    </message>
    <message id="t_scan_unreadable_document">
        <source>This document cannot be read: %1</source>
        <translation>This document cannot be read: %1</translation>
    </message>
    <message id="t_scan_page">
        <source>Page %1 of %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message id="b_scan_previous_page">
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message id="b_scan_next_page">
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message id="t_scan_images">
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message id="t_scan_looking_camera">
        <source>Looking for a camera…</source>
        <translation>Looking for a camera…</translation>
    </message>
    <message id="t_scan_no_camera">
        <source>No camera found. Open an image, paste one or drop it here to read its code.</source>
        <translation>No camera found. Open an image, paste one or drop it here to read its code.</translation>
    </message>
    <message id="t_scan_no_code">
        <source>No code found in this image.</source>
        <translation>No code found in this image.</translation>
    </message>
    <message id="t_scan_pick_one_code">
        <source>One code on this page. Tap it to use it; Return takes it.</source>
        <translation>One code on this page. Tap it to use it; Return takes it.</translation>
    </message>
    <message id="t_scan_pick_code">
        <source>Several codes found. Tap the one to use; Return takes the first.</source>
        <translation>Several codes found. Tap the one to use; Return takes the first.</translation>
    </message>
    <message id="t_scan_image_too_large">
        <source>This picture is larger than the %1 megapixels Glimmet reads.</source>
        <translation>This picture is larger than the %1 megapixels Glimmet reads.</translation>
    </message>
    <message id="t_scan_unreadable_image">
        <source>This file is not an image Glimmet can read.</source>
        <translation>This file is not an image Glimmet can read.</translation>
    </message>
    <message id="t_search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="t_search_contacts">
        <source>Search name or number</source>
        <translation>Search name or number</translation>
    </message>
    <message id="t_settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="t_share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="t_sort">
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message id="t_sort_oldest">
        <source>Oldest first</source>
        <translation>Oldest first</translation>
    </message>
    <message id="t_sort_recent">
        <source>Recent first</source>
        <translation>Recent first</translation>
    </message>
    <message id="t_sort_type">
        <source>By type</source>
        <translation>By type</translation>
    </message>
    <message id="t_state">
        <source>State</source>
        <translation>State</translation>
    </message>
    <message id="t_street">
        <source>Street</source>
        <translation>Street</translation>
    </message>
    <message id="t_symbology">
        <source>Symbology</source>
        <translation>Symbology</translation>
    </message>
    <message id="t_tap_plus_to_add">
        <source>Tap + to scan or create a code</source>
        <translation>Tap + to scan or create a code</translation>
    </message>
    <message id="t_type_here">
        <source>Type here</source>
        <translation>Type here</translation>
    </message>
    <message id="t_url">
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message id="t_url_invalid">
        <source>This is not a valid link</source>
        <translation>This is not a valid link</translation>
    </message>
    <message id="t_vdir_folder">
        <source>Folder of contact cards</source>
        <translation>Folder of contact cards</translation>
    </message>
    <message id="t_version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="t_visit_veltrop">
        <source>Visit our website</source>
        <translation>Visit our website</translation>
    </message>
    <message id="t_web_site">
        <source>Web site</source>
        <translation>Web site</translation>
    </message>
    <message id="t_wifi">
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message id="t_wifi_connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="t_wifi_failed">
        <source>Could not connect</source>
        <translation>Could not connect</translation>
    </message>
    <message id="t_wifi_network">
        <source>Network</source>
        <translation>Network</translation>
    </message>
    <message id="t_wifi_no_device">
        <source>No Wi-Fi device</source>
        <translation>No Wi-Fi device</translation>
    </message>
    <message id="t_wifi_no_networkmanager">
        <source>NetworkManager is not running</source>
        <translation>NetworkManager is not running</translation>
    </message>
    <message id="t_wifi_not_in_range">
        <source>Network not in range</source>
        <translation>Network not in range</translation>
    </message>
    <message id="t_wifi_open">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="t_wifi_password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="t_wifi_security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="t_wifi_wrong_password">
        <source>Wrong password</source>
        <translation>Wrong password</translation>
    </message>
    <message id="b_back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="b_clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="b_favorite">
        <source>Favorite</source>
        <translation>Favorite</translation>
    </message>
    <message id="t_tabs">
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <message id="t_shortcuts">
        <source>Keyboard shortcuts</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message id="b_quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="t_key_tab">
        <source>Next control (Shift: previous)</source>
        <translation>Next control (Shift: previous)</translation>
    </message>
    <message id="t_key_return">
        <source>Press the chosen button or open the chosen row</source>
        <translation>Press the chosen button or open the chosen row</translation>
    </message>
    <message id="t_key_arrows">
        <source>Move through rows, tabs and the map</source>
        <translation>Move through rows, tabs and the map</translation>
    </message>
    <message id="t_key_escape">
        <source>Close, cancel or go back</source>
        <translation>Close, cancel or go back</translation>
    </message>
    <message id="t_selected">
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message id="b_select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="b_select_all">
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message id="t_n_selected" numerus="yes">
        <source>%n selected</source>
        <translation>
            <numerusform>%n selected</numerusform>
            <numerusform>%n selected</numerusform>
        </translation>
    </message>
    <message id="b_unfavorite">
        <source>Unfavorite</source>
        <translation>Unfavorite</translation>
    </message>
    <message id="b_copy_texts">
        <source>Copy Texts</source>
        <translation>Copy Texts</translation>
    </message>
    <message id="b_export_csv">
        <source>Export CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message id="b_export_json">
        <source>Export JSON…</source>
        <translation>Export JSON…</translation>
    </message>
    <message id="b_share_text_file">
        <source>Share as Text File</source>
        <translation>Share as Text File</translation>
    </message>
    <message id="t_export_failed">
        <source>Could not write %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message id="t_delete_codes_title">
        <source>Delete Codes</source>
        <translation>Delete Codes</translation>
    </message>
    <message id="msg_delete_codes" numerus="yes">
        <source>Delete %n codes? You can undo this for a few seconds.</source>
        <translation>
            <numerusform>Delete %n code? You can undo this for a few seconds.</numerusform>
            <numerusform>Delete %n codes? You can undo this for a few seconds.</numerusform>
        </translation>
    </message>
    <message id="msg_delete_codes_failed">
        <source>The codes could not be deleted; nothing was lost. %1</source>
        <translation>The codes could not be deleted; nothing was lost. %1</translation>
    </message>
    <message id="t_codes_deleted" numerus="yes">
        <source>%n codes deleted</source>
        <translation>
            <numerusform>%n code deleted</numerusform>
            <numerusform>%n codes deleted</numerusform>
        </translation>
    </message>
    <message id="b_undo">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="msg_restore_codes_failed">
        <source>The codes could not be brought back: %1</source>
        <translation>The codes could not be brought back: %1</translation>
    </message>
    <message id="msg_favorite_codes_failed">
        <source>The favorites could not be saved; nothing changed. %1</source>
        <translation>The favorites could not be saved; nothing changed. %1</translation>
    </message>
    <message id="t_scan_continuously">
        <source>Scan continuously</source>
        <translation>Scan continuously</translation>
    </message>
    <message id="t_scan_session_count">
        <source>Codes: %1</source>
        <translation>Codes: %1</translation>
    </message>
    <message id="t_scan_session_waiting">
        <source>Each new code is saved at once</source>
        <translation>Each new code is saved at once</translation>
    </message>
    <message id="t_scan_session_title">
        <source>Scanned Codes (%1)</source>
        <translation>Scanned Codes (%1)</translation>
    </message>
    <message id="b_copy_all">
        <source>Copy All</source>
        <translation>Copy All</translation>
    </message>
    <message id="t_scan_save_failed">
        <source>The code could not be saved: %1</source>
        <translation>The code could not be saved: %1</translation>
    </message>
    <message id="t_scan_sound">
        <source>Sound for each code</source>
        <translation>Sound for each code</translation>
    </message>
    <message id="t_scan_save_place">
        <source>Save the place of continuous scans</source>
        <translation>Save the place of continuous scans</translation>
    </message>
    <message id="t_scan_ignore_history">
        <source>Ignore codes already in the history</source>
        <translation>Ignore codes already in the history</translation>
    </message>
    <message id="t_doc_pdf_unreadable">
        <source>not a readable PDF file (damaged or cut short)</source>
        <translation>not a readable PDF file (damaged or cut short)</translation>
    </message>
    <message id="t_doc_pdf_locked">
        <source>the PDF file is protected by a password; Glimmet does not open protected documents</source>
        <translation>the PDF file is protected by a password; Glimmet does not open protected documents</translation>
    </message>
    <message id="t_doc_pdf_cut_short">
        <source>the PDF file is cut short: pages may be missing</source>
        <translation>the PDF file is cut short: pages may be missing</translation>
    </message>
    <message id="t_doc_pdf_no_pages">
        <source>the PDF file has no pages (damaged or cut short)</source>
        <translation>the PDF file has no pages (damaged or cut short)</translation>
    </message>
    <message id="t_doc_too_many_pages">
        <source>the document has %1 pages; only the first %2 were read</source>
        <translation>the document has %1 pages; only the first %2 were read</translation>
    </message>
    <message id="t_doc_pages_timed_out">
        <source>reading took longer than %1 seconds: pages %2 to %3 were not read</source>
        <translation>reading took longer than %1 seconds: pages %2 to %3 were not read</translation>
    </message>
    <message id="t_doc_page_no_size">
        <source>page %1 declares no usable size</source>
        <translation>page %1 declares no usable size</translation>
    </message>
    <message id="t_doc_page_too_large">
        <source>page %1 declares %2, larger than Glimmet reads</source>
        <translation>page %1 declares %2, larger than Glimmet reads</translation>
    </message>
    <message id="t_doc_page_undrawable">
        <source>page %1 cannot be drawn (damaged)</source>
        <translation>page %1 cannot be drawn (damaged)</translation>
    </message>
    <message id="t_doc_no_page_drawn">
        <source>no page could be drawn</source>
        <translation>no page could be drawn</translation>
    </message>
    <message id="t_doc_svg_too_big">
        <source>the drawing is larger than the %1 MB Glimmet reads</source>
        <translation>the drawing is larger than the %1 MB Glimmet reads</translation>
    </message>
    <message id="t_doc_svg_outside_files">
        <source>the drawing refers to outside files; they were not read</source>
        <translation>the drawing refers to outside files; they were not read</translation>
    </message>
    <message id="t_doc_svg_unreadable">
        <source>not a readable SVG drawing</source>
        <translation>not a readable SVG drawing</translation>
    </message>
    <message id="t_doc_svg_no_size">
        <source>the drawing declares no usable size</source>
        <translation>the drawing declares no usable size</translation>
    </message>
    <message id="t_doc_svg_too_large">
        <source>the drawing declares %1, larger than Glimmet reads</source>
        <translation>the drawing declares %1, larger than Glimmet reads</translation>
    </message>
    <message id="t_doc_svg_undrawable">
        <source>the drawing cannot be drawn</source>
        <translation>the drawing cannot be drawn</translation>
    </message>
    <message id="t_doc_svg_timed_out">
        <source>reading the drawing took longer than %1 seconds</source>
        <translation>reading the drawing took longer than %1 seconds</translation>
    </message>
    <message id="t_doc_not_a_file">
        <source>not a file</source>
        <translation>not a file</translation>
    </message>
    <message id="t_doc_no_such_file">
        <source>no such file</source>
        <translation>no such file</translation>
    </message>
    <message id="t_doc_not_a_document">
        <source>not a PDF or SVG document</source>
        <translation>not a PDF or SVG document</translation>
    </message>
    <message id="t_doc_svg_entity_bomb">
        <source>the drawing&apos;s entities refer to other entities (an expansion bomb); it was not read</source>
        <translation>the drawing&apos;s entities refer to other entities (an expansion bomb); it was not read</translation>
    </message>
    <message id="t_doc_svg_entities_too_big">
        <source>the drawing&apos;s entities expand past the %1 MB Glimmet reads; it was not read</source>
        <translation>the drawing&apos;s entities expand past the %1 MB Glimmet reads; it was not read</translation>
    </message>
    <message id="t_doc_not_svg">
        <source>not an SVG drawing</source>
        <translation>not an SVG drawing</translation>
    </message>
    <message id="t_doc_svg_expands_too_big">
        <source>the drawing expands past the %1 MB Glimmet reads</source>
        <translation>the drawing expands past the %1 MB Glimmet reads</translation>
    </message>
    <message id="t_doc_svg_malformed">
        <source>not a well-formed SVG drawing: %1 (line %2)</source>
        <translation>not a well-formed SVG drawing: %1 (line %2)</translation>
    </message>
</context>
</TS>
