const stored = window.__KV_DB_B64;
document.getElementById('state').textContent =
  stored === undefined ? 'No stored farm.' : `A stored farm of ${stored.length} base64 characters.`;
