// Settings screen and keyboard shortcuts.

// Start-up, once the settings are in memory: the store settings take them.
function ayarlarEkraniGoster() {
  $('aMagaza').value = yazi(A.magaza);
  $('aMensei').value = yazi(A.mensei);
  $('aYuv').value = yazi(A.yuv);
}
