// A 1x1 PNG, as a photo's data would be.
const pixel = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';

async function loadFromOutsideAndWithin(outside) {
  await until(() => window.__kvApp && document.getElementById('global-search'), 'the application');
  const refused = [];
  document.addEventListener('securitypolicyviolation', (event) => refused.push(event.effectiveDirective));
  const image = (src) => new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve('loaded');
    img.onerror = () => resolve('refused');
    img.src = src;
  });
  const fetched = (url) => fetch(url).then((response) => (response.ok ? 'loaded' : response.status), () => 'refused');
  const frame = document.createElement('iframe');
  frame.src = outside + '/frame';
  document.body.append(frame);
  const bytes = Uint8Array.from(atob(pixel), (c) => c.charCodeAt(0));
  const result = {
    remoteImage: await image(outside + '/ewe.png'),
    remoteFetch: await fetched(outside + '/herd'),
    dataPhoto: await image('data:image/png;base64,' + pixel),
    blobPhoto: await image(URL.createObjectURL(new Blob([bytes], {type: 'image/png'}))),
    ownFile: await fetched('css/print.css'),
    styled: [...document.styleSheets]
      .some((sheet) => sheet.href && sheet.href.endsWith('/css/app.css') && sheet.cssRules.length > 0),
    modules: typeof window.kvFlushNow === 'function' && typeof window.printPage === 'function',
  };
  await until(() => refused.includes('frame-src'), 'the frame to be refused');
  result.refused = [...new Set(refused)].sort();
  return result;
}
