// Every kind of frame a line of script could make; the page's own script is a file of the page,
// as the policy allows no inline script. A frame the policy refuses to load is reported as a
// violation; a document that a script would write into a frame (srcdoc) is refused as the
// assignment is made.
window.refused = [];
document.addEventListener('securitypolicyviolation', (event) => window.refused.push(event.effectiveDirective));
window.heard = [];
addEventListener('message', (event) => window.heard.push(String(event.data)));
const framed = document.querySelector('template').innerHTML;
const frame = (attributes) => {
  const element = document.createElement('iframe');
  try {
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  } catch (error) {
    window.refused.push(error.name);
  }
  document.body.append(element);
};
frame({src: 'https://example.invalid/framed'});
frame({src: 'framed.html'});
frame({src: 'data:text/html,' + encodeURIComponent(framed)});
frame({src: URL.createObjectURL(new Blob([framed], {type: 'text/html'}))});
frame({srcdoc: framed});
frame({sandbox: 'allow-scripts', srcdoc: framed});
try {
  document.body.insertAdjacentHTML('beforeend', '<iframe srcdoc="' + framed.replaceAll('"', '&quot;') + '"></iframe>');
} catch (error) {
  window.refused.push(error.name);
}
